#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace dravik {

// What a read of one of the project's shared records gave: its value, or why there is none. A
// window that may write the record back keeps this, so that a read which failed can never pass for
// an empty record and be stored over the real one.
template <class T> class RecordRead {
public:
    RecordRead(T value)
        : m_value(std::move(value))
    {
    }
    // code: the server's result code, 0 when the call could not be made at all.
    static RecordRead failed(QString reason, int code = 0)
    {
        RecordRead read;
        read.m_reason = std::move(reason);
        read.m_code = code;
        return read;
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *m_value; }
    const T* operator->() const { return &*m_value; }
    // Why the read failed, in the user's words; empty after a success.
    const QString& reason() const { return m_reason; }
    int code() const { return m_code; }

    // The same outcome with the value turned by fn; a failure keeps its reason.
    template <class Fn> auto map(Fn&& fn) const -> RecordRead<decltype(fn(std::declval<const T&>()))>
    {
        using U = decltype(fn(std::declval<const T&>()));
        if (!m_value)
            return RecordRead<U>::failed(m_reason, m_code);
        return RecordRead<U>(fn(*m_value));
    }

private:
    RecordRead() = default;

    std::optional<T> m_value;
    QString m_reason;
    int m_code = 0;
};

// What a window says when it could not read a record: the record by name, and why. Such a window
// writes nothing back.
QString recordReadFailureText(const QString& what, const QString& reason);

// The reason a failed server call gives, from its result code (0: the call could not be made).
QString recordReadReason(int code);

} // namespace dravik
