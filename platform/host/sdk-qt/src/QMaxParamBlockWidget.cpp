/*
 * An empty base widget: construction and destruction add nothing to QWidget.
 */
#include <hostsdk/qt/QMaxParamBlockWidget.h>

namespace MaxSDK {
QMaxParamBlockWidget::QMaxParamBlockWidget(QWidget* parent) : QWidget(parent) {}

QMaxParamBlockWidget::~QMaxParamBlockWidget() = default;
} // namespace MaxSDK
