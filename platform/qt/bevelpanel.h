#pragma once

#include <QWidget>

namespace platform {

// A flat panel framed by an outer and an inner bevel, with one line of
// text centred across and down.
class BevelPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(Bevel bevelOuter READ bevelOuter WRITE setBevelOuter)
    Q_PROPERTY(Bevel bevelInner READ bevelInner WRITE setBevelInner)
    Q_PROPERTY(int bevelWidth READ bevelWidth WRITE setBevelWidth)
public:
    enum Bevel { None, Lowered, Raised };
    Q_ENUM(Bevel)

    explicit BevelPanel(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    Bevel bevelOuter() const { return m_outer; }
    void setBevelOuter(Bevel bevel);
    Bevel bevelInner() const { return m_inner; }
    void setBevelInner(Bevel bevel);
    int bevelWidth() const { return m_width; }
    void setBevelWidth(int width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    Bevel m_outer = Raised;
    Bevel m_inner = None;
    int m_width = 1;
};

} // namespace platform
