#include "ui/print_icons.h"

namespace zup::ui {

QIcon printIcon(const QString& name) {
    return QIcon(":/icons/" + name + ".svg");
}

}  // namespace zup::ui
