// A panel whose children may be docked to its left or right edge, in the order they were docked, as the
// main window's pages and group boxes place them; the other children keep the positions they were given.
#pragma once

#include <QResizeEvent>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace Qen {

enum class Dock { Left, Right, Fill };

// Docks children to one edge with their current widths, or fills what the edges leave.
class DockLayout {
public:
    void add(QWidget* child, Dock edge) { docked_.push_back({child, edge}); }
    void place(const QRect& area) const
    {
        int left = area.left(), right = area.right() + 1;
        QWidget* fill = nullptr;
        for (const auto& d : docked_) {
            if (d.edge == Dock::Fill) {
                fill = d.child;
                continue;
            }
            const int w = d.child->width();
            if (d.edge == Dock::Left) {
                d.child->setGeometry(left, area.top(), w, area.height());
                left += w;
            } else {
                right -= w;
                d.child->setGeometry(right, area.top(), w, area.height());
            }
        }
        // The filling child takes what the edges left, as docking does.
        if (fill)
            fill->setGeometry(left, area.top(), std::max(0, right - left), area.height());
    }

private:
    struct Docked {
        QWidget* child;
        Dock edge;
    };
    std::vector<Docked> docked_;
};

class DockPanel : public QWidget {
public:
    explicit DockPanel(QWidget* parent = nullptr, int margin = 3) : QWidget(parent), margin_(margin) {}
    void dock(QWidget* child, Dock edge)
    {
        layout_.add(child, edge);
        layout_.place(rect().adjusted(margin_, margin_, -margin_, -margin_));
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        layout_.place(rect().adjusted(margin_, margin_, -margin_, -margin_));
    }

private:
    DockLayout layout_;
    int margin_;
};

}  // namespace Qen
