/*
 * Captures the text a QPainter draws on a fake paint device. The painter asks metric() for the
 * page's size and resolution and sends its drawing to Engine, which drops shapes and pixmaps and
 * keeps texts in a list that texts(), strings() and find() read back. The list grows over
 * successive paintings until clear().
 */
#include "tests/support/recorded_page.h"

#include <QFile>
#include <QFont>
#include <QPaintEngine>
#include <QRegularExpression>
#include <QTransform>

class RecordedPage::Engine : public QPaintEngine {
public:
    Engine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        // Only the parts flagged dirty are valid in this state, so the last transform is kept for
        // the texts that follow.
        if (state.state() & QPaintEngine::DirtyTransform)
            transform = state.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        // The position arrives in the painter's logical coordinates; mapping it gives device
        // pixels.
        texts.append({ item.text(), transform.map(p), item.font().weight() >= QFont::Bold });
    }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
    void drawPath(const QPainterPath&) override { }
    void drawLines(const QLineF*, int) override { }
    void drawRects(const QRectF*, int) override { }
    void drawEllipse(const QRectF&) override { }
    Type type() const override { return QPaintEngine::User; }

    QTransform transform;
    QList<RecordedPage::Text> texts;
};

RecordedPage::RecordedPage(int width, int height, int dpi)
    : m_engine(std::make_unique<Engine>())
    , m_width(width)
    , m_height(height)
    , m_dpi(dpi)
{
}

// Defaulted here because unique_ptr needs the complete Engine to delete it.
RecordedPage::~RecordedPage() = default;

QPaintEngine* RecordedPage::paintEngine() const
{
    return m_engine.get();
}

const QList<RecordedPage::Text>& RecordedPage::texts() const
{
    return m_engine->texts;
}

QStringList RecordedPage::strings() const
{
    QStringList all;
    for (const Text& t : m_engine->texts)
        all.append(t.text);
    return all;
}

const RecordedPage::Text* RecordedPage::find(const QString& text) const
{
    // The pointer goes into the list, so painting more text or clear() can invalidate it.
    for (const Text& t : m_engine->texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

void RecordedPage::clear()
{
    m_engine->texts.clear();
}

int RecordedPage::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_width;
    case PdmHeight:
        return m_height;
    case PdmWidthMM:
        // Pixels to whole millimetres at 25.4 mm per inch, in integers: 600 pixels at 300 dpi give
        // 152400 / 3000 = 50.
        return m_width * 254 / (10 * m_dpi);
    case PdmHeightMM:
        return m_height * 254 / (10 * m_dpi);
    case PdmNumColors:
        return 0x7fffffff;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_dpi;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
}

int pdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(file.readAll());
    // The last character class keeps the page tree's /Type /Pages nodes out of the count.
    return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}
