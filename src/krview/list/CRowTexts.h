#pragma once

#include <QStringList>
#include <memory>

// A row's texts by model column. Most rows of a large folder are never
// painted and never get texts, so they hold one pointer, not a list.
class CRowTexts
{
public:
    CRowTexts() = default;
    CRowTexts(const CRowTexts &other) : m_texts(Copy(other)) { }
    CRowTexts &operator=(const CRowTexts &other)
    {
        if (this != &other)
            m_texts = Copy(other);
        return *this;
    }
    CRowTexts(CRowTexts &&) noexcept = default;
    CRowTexts &operator=(CRowTexts &&) noexcept = default;

    qsizetype size() const { return m_texts ? m_texts->size() : 0; }
    bool isEmpty() const { return size() == 0; }
    QString value(qsizetype column) const { return m_texts ? m_texts->value(column) : QString(); }
    // Only for columns below size().
    QString &operator[](qsizetype column) { return (*m_texts)[column]; }
    const QString &operator[](qsizetype column) const { return (*m_texts)[column]; }
    void resize(qsizetype count)
    {
        if (!m_texts)
            m_texts = std::make_unique<QStringList>();
        m_texts->resize(count);
    }
    void fill(const QString &text)
    {
        if (m_texts)
            m_texts->fill(text);
    }
    void clear() { m_texts.reset(); }

private:
    static std::unique_ptr<QStringList> Copy(const CRowTexts &other)
    {
        return other.m_texts ? std::make_unique<QStringList>(*other.m_texts) : nullptr;
    }

    std::unique_ptr<QStringList> m_texts;
};
