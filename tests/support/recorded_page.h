#pragma once

#include <QList>
#include <QPaintDevice>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <memory>

// A page that keeps the texts painted on it, where they landed in device pixels and whether they were
// bold, so a printout's texts can be read back without a printer.
class RecordedPage : public QPaintDevice {
public:
    struct Text {
        QString text;
        QPointF at; // the text's baseline origin in device pixels
        bool bold = false;
    };

    RecordedPage(int width, int height, int dpi);
    ~RecordedPage() override;

    QPaintEngine* paintEngine() const override;
    const QList<Text>& texts() const;
    QStringList strings() const;
    // The first recorded text equal to the string; null when there is none.
    const Text* find(const QString& text) const;
    void clear();

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    std::unique_ptr<Engine> m_engine;
    int m_width;
    int m_height;
    int m_dpi;
};

// How many pages a PDF file holds.
int pdfPageCount(const QString& path);
