#pragma once

#include <QLabel>

#include <functional>

namespace velmora::platform {

// The Qt label behind a TLabel; reports a click of the left button.
class LabelWidget : public QLabel {
public:
    explicit LabelWidget(QWidget* parent = nullptr);

    void setOnClick(std::function<void()> onClick) { m_onClick = std::move(onClick); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onClick;
};

} // namespace velmora::platform
