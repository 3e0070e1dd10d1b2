/*
 * A dialog that reads an account's chart for a typed value-date period and shows it in a
 * ChartView, which replays the chart's drawing at whatever size the view has. Aggiorna and Stampa
 * both read the period again. A period refused by periodRefusal leaves the chart shown unchanged.
 * Reading and printing run under support::guarded.
 */
#include "app/chart_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "render/page_painter.h"
#include "reports/chart_report.h"
#include "support/clock.h"
#include "support/message_service.h"
#include "support/storage/error_rule.h"
#include "ui/preview_window.h"

namespace zup::app {

namespace {

QLineEdit* dateField(support::Date date, QWidget* parent) {
    auto* field = new QLineEdit(QString::fromStdString(date.toText()), parent);
    // The mask lets only digits into the two, two and four places around the slashes; whether they
    // make a date is judged when the period is read.
    field->setInputMask("99/99/9999");
    field->setFixedWidth(field->fontMetrics().horizontalAdvance("00/00/00000") + 12);
    return field;
}

}  // namespace

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(640, 420);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

void ChartView::setChart(std::optional<reports::AccountChart> chart) {
    chart_ = std::move(chart);
    update();
}

void ChartView::paintEvent(QPaintEvent*) {
    // With no chart yet the view stays plain white.
    if (!chart_) return;
    // One line height of margin on each side: a 640 by 420 view with 16-pixel lines gets a frame
    // at (16, 16) of 608 by 388.
    const int margin = fontMetrics().height();
    const reports::ChartFrame frame{margin, margin, width() - 2 * margin, height() - 2 * margin,
                                    fontMetrics().height()};
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    render::paintRecordedPage(painter, reports::drawAccountChart(*chart_, frame), size(),
                              QRectF(rect()));
}

ChartDialog::ChartDialog(support::WorkArea& table, std::string basePath,
                         support::DrawnWindow* window, QWidget* parent)
    : QDialog(parent), table_(table), basePath_(std::move(basePath)), window_(window) {
    setWindowTitle("Grafico del conto");
    const support::Date today = support::today();
    from_ = dateField(*support::Date::fromYmd(today.year(), 1, 1), this);
    to_ = dateField(today, this);
    auto* redrawButton = new QPushButton("&Aggiorna", this);
    auto* printButton = new QPushButton("&Stampa", this);
    auto* closeButton = new QPushButton("&Chiudi", this);
    // Enter closes the dialog unless another button has focus.
    closeButton->setDefault(true);
    view_ = new ChartView(this);

    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel("Valuta dal", this));
    period->addWidget(from_);
    period->addWidget(new QLabel("al", this));
    period->addWidget(to_);
    period->addWidget(redrawButton);
    period->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(closeButton);
    buttons->addWidget(printButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(period);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);

    connect(redrawButton, &QPushButton::clicked, this, &ChartDialog::redraw);
    connect(printButton, &QPushButton::clicked, this, &ChartDialog::print);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    resize(900, 620);
    redraw();
}

std::optional<reports::InterestPeriod> ChartDialog::typedPeriod() const {
    const auto from = support::Date::fromText(from_->text().toStdString());
    const auto to = support::Date::fromText(to_->text().toStdString());
    // A text that is not a date becomes a default Date, left for periodRefusal to turn down with
    // its message.
    const reports::InterestPeriod period{from.value_or(support::Date()),
                                         to.value_or(support::Date())};
    if (const auto refusal = reports::periodRefusal(period)) {
        support::POPMSG(*refusal, support::MessageKind::Info);
        return std::nullopt;
    }
    return period;
}

void ChartDialog::redraw() {
    const auto period = typedPeriod();
    if (!period) return;
    support::guarded([&] {
        // The account window stops drawing while the chart is read, and draws again when held goes
        // out of scope.
        const support::DrawingSuspended held(window_);
        // A read that gives no chart keeps the one shown.
        if (auto chart = reports::readAccountChart(table_, basePath_, *period))
            view_->setChart(std::move(chart));
    });
}

int ChartDialog::exec() {
    return ui::execAcrossPreviews(*this);
}

void ChartDialog::print() {
    // Redraws from the typed period first; printing then uses whatever chart the view holds.
    redraw();
    // A failed printout has told the user; the dialog stays usable.
    if (view_->chart())
        support::guarded([&] { reports::printAccountChart(*view_->chart(), basePath_); });
}

}  // namespace zup::app
