#include "reports/account_chart.h"

#include <algorithm>
#include <map>

#include "support/calendar_names.h"

namespace zup::reports {

namespace {

std::vector<BalancePoint> balancePoints(support::Amount carried,
                                        const std::vector<InterestMovement>& movements,
                                        const InterestPeriod& period) {
    std::vector<BalancePoint> points;
    for (const InterestRow& row : computeInterestStatement(carried, movements, period, {}).rows)
        points.push_back({row.valueDate, row.balance});
    return points;
}

std::vector<MonthFlows> monthFlows(const std::vector<InterestMovement>& movements,
                                   const InterestPeriod& period) {
    std::map<std::pair<int, int>, MonthFlows> months;
    for (support::Date d = period.from; d <= period.to; d += support::MDAYS(d) - d.day() + 1)
        months[{d.year(), d.month()}] = {d.year(), d.month(), {}, {}};
    for (const InterestMovement& m : movements) {
        if (m.date < period.from || period.to < m.date) continue;
        MonthFlows& flows = months[{m.date.year(), m.date.month()}];
        if (m.amount.isNegative())
            flows.outflow -= m.amount;
        else
            flows.inflow += m.amount;
    }
    std::vector<MonthFlows> ordered;
    for (const auto& [key, flows] : months)
        ordered.push_back(flows);
    return ordered;
}

// A round step (1, 2 or 5 times a power of ten euros) that splits `span` cents into at most
// five parts.
std::int64_t roundStep(std::int64_t span) {
    std::int64_t step = 100;
    for (int factor = 0; step * 5 < span; factor = (factor + 1) % 3)
        step = step / (factor == 1 ? 2 : 1) * (factor == 1 ? 5 : 2);
    return step;
}

std::int64_t floorTo(std::int64_t value, std::int64_t step) {
    const std::int64_t q = value / step;
    return (value % step < 0 ? q - 1 : q) * step;
}

std::string euros(std::int64_t cents) {
    const std::string whole = std::to_string((cents < 0 ? -cents : cents) / 100);
    std::string text = cents < 0 ? "-" : "";
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) text += '.';
        text += whole[i];
    }
    return text;
}

// The drawing: one page, two plots sharing the days across. They run over whole months, so
// that a month the period takes only in part has its bars as wide as the others'; the balance
// line keeps to the period.
class ChartDrawing {
  public:
    ChartDrawing(const AccountChart& chart, const ChartFrame& frame)
        : chart_(chart), frame_(frame), font_{"Arial", frame.fontHeight}, f_(frame.fontHeight) {
        plotLeft_ = frame.left + 7 * f_;
        plotRight_ = frame.left + frame.width - f_;
        const support::Date from = chart.period.from, to = chart.period.to;
        axisFrom_ = from - (from.day() - 1);
        axisDays_ = (to + (support::daysInMonth(to.year(), to.month()) - to.day() + 1)) - axisFrom_;
    }

    RecordedPage draw() {
        title();
        legend();
        const int plotsTop = frame_.top + 4 * f_;
        const int plotsBottom = frame_.top + frame_.height - 2 * f_;
        const int split = plotsTop + (plotsBottom - plotsTop) * 11 / 20;
        balancePlot(plotsTop, split - 2 * f_);
        flowsPlot(split, plotsBottom);
        return page_;
    }

  private:
    struct Plot {
        int top, bottom;
        AxisScale scale;
        int y(std::int64_t cents) const {
            const auto span = static_cast<double>(scale.high - scale.low);
            return bottom - static_cast<int>((cents - scale.low) / span * (bottom - top) + 0.5);
        }
    };

    int x(support::Date day) const {
        const double share = static_cast<double>(day - axisFrom_) / axisDays_;
        return plotLeft_ + static_cast<int>(share * (plotRight_ - plotLeft_) + 0.5);
    }

    void text(int left, int top, std::string value, Align align, bool bold = false) {
        PrintFont font = font_;
        font.bold = bold;
        page_.items.emplace_back(
            TextItem{.x = left, .y = top, .text = std::move(value), .font = font, .align = align});
    }
    void line(int top, int left, int bottom, int right, Pen pen) {
        page_.items.emplace_back(LineItem{top, left, bottom, right, pen});
    }
    void box(int top, int left, int bottom, int right, Rgb color) {
        page_.items.emplace_back(RectItem{top, left, bottom, right, color});
    }

    void title() {
        text(frame_.left + frame_.width / 2, frame_.top,
             "Saldo per valuta e movimenti mensili dal " + chart_.period.from.toText() + " al " +
                 chart_.period.to.toText(),
             Align::Centre, true);
    }

    void legend() {
        const int top = frame_.top + 2 * f_;
        int at = plotLeft_;
        const auto entry = [&](const char* caption, Rgb color, bool asLine) {
            if (asLine)
                line(top + f_ / 2, at, top + f_ / 2, at + 2 * f_, {std::max(1, f_ / 6), color});
            else
                box(top + f_ / 6, at + f_ / 2, top + f_, at + 3 * f_ / 2, color);
            text(at + 5 * f_ / 2, top, caption, Align::Left);
            at += 12 * f_;
        };
        entry("Saldo per valuta", kBalanceBlue, true);
        entry("Entrate del mese", kInflowGreen, false);
        entry("Uscite del mese", kOutflowRed, false);
    }

    // Grid lines and labels of the amounts, the zero line darker.
    void amountAxis(const Plot& plot) {
        for (std::int64_t v = plot.scale.low; v <= plot.scale.high; v += plot.scale.step) {
            const int y = plot.y(v);
            line(y, plotLeft_, y, plotRight_, {0, v == 0 ? kBlack : kLightGrey});
            text(plotLeft_ - f_ / 2, y - f_ / 2, euros(v), Align::Right);
        }
        line(plot.top, plotLeft_, plot.bottom, plotLeft_, {0, kBlack});
    }

    // A line at each month's start and the month's name under the middle of its days.
    void monthAxis(const Plot& plot) {
        const bool years = chart_.months.front().year != chart_.months.back().year;
        const std::size_t every = (chart_.months.size() + 11) / 12;
        for (std::size_t i = 0; i < chart_.months.size(); ++i) {
            const auto [first, last] = monthSpan(chart_.months[i]);
            if (first > axisFrom_) line(plot.top, x(first), plot.bottom, x(first), {0, kLightGrey});
            if (i % every != 0) continue;
            std::string name = support::CMNT(chart_.months[i].month).value_or("").substr(0, 3);
            // Appended piece by piece: GCC's -Wrestrict takes " " + a temporary for an overlap.
            if (years)
                name.append(" ").append(std::to_string(chart_.months[i].year % 100 + 100), 1);
            text((x(first) + x(last + 1)) / 2, plot.bottom + f_ / 3, name, Align::Centre);
        }
    }

    // The month's first and last day.
    static std::pair<support::Date, support::Date> monthSpan(const MonthFlows& month) {
        const support::Date first = *support::Date::fromYmd(month.year, month.month, 1);
        return {first, first + (support::daysInMonth(month.year, month.month) - 1)};
    }

    void balancePlot(int top, int bottom) {
        std::int64_t lowest = 0, highest = 0;
        for (const BalancePoint& p : chart_.balance) {
            lowest = std::min(lowest, p.balance.cents());
            highest = std::max(highest, p.balance.cents());
        }
        const Plot plot{top, bottom, axisScale(lowest, highest)};
        amountAxis(plot);
        monthAxis(plot);
        const Pen pen{std::max(1, f_ / 6), kBalanceBlue};
        for (std::size_t i = 0; i < chart_.balance.size(); ++i) {
            const BalancePoint& p = chart_.balance[i];
            const support::Date end =
                i + 1 < chart_.balance.size() ? chart_.balance[i + 1].from : chart_.period.to + 1;
            const int y = plot.y(p.balance.cents());
            if (i > 0)
                line(plot.y(chart_.balance[i - 1].balance.cents()), x(p.from), y, x(p.from), pen);
            line(y, x(p.from), y, x(end), pen);
        }
    }

    void flowsPlot(int top, int bottom) {
        std::int64_t highest = 0;
        for (const MonthFlows& m : chart_.months)
            highest = std::max({highest, m.inflow.cents(), m.outflow.cents()});
        const Plot plot{top, bottom, axisScale(0, highest)};
        amountAxis(plot);
        monthAxis(plot);
        for (const MonthFlows& m : chart_.months) {
            const auto [first, last] = monthSpan(m);
            const int left = x(first), right = x(last + 1);
            const int gap = (right - left) / 8, middle = (left + right) / 2;
            if (!m.inflow.isZero())
                box(plot.y(m.inflow.cents()), left + gap, plot.y(0), middle, kInflowGreen);
            if (!m.outflow.isZero())
                box(plot.y(m.outflow.cents()), middle, plot.y(0), right - gap, kOutflowRed);
        }
    }

    const AccountChart& chart_;
    const ChartFrame& frame_;
    PrintFont font_;
    int f_;
    int plotLeft_ = 0, plotRight_ = 0;
    support::Date axisFrom_{};  // the first day of the period's first month
    int axisDays_ = 1;          // the days of the period's months
    RecordedPage page_;
};

}  // namespace

AccountChart computeAccountChart(support::Amount carried,
                                 const std::vector<InterestMovement>& movements,
                                 const InterestPeriod& period) {
    return {period, balancePoints(carried, movements, period), monthFlows(movements, period)};
}

AxisScale axisScale(std::int64_t lowest, std::int64_t highest) {
    lowest = std::min<std::int64_t>(lowest, 0);
    highest = std::max<std::int64_t>(highest, 0);
    const std::int64_t step = roundStep(highest - lowest);
    AxisScale scale{floorTo(lowest, step), -floorTo(-highest, step), step};
    if (scale.low == scale.high) scale.high += step;
    return scale;
}

RecordedPage drawAccountChart(const AccountChart& chart, const ChartFrame& frame) {
    return ChartDrawing(chart, frame).draw();
}

}  // namespace zup::reports
