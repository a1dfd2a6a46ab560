/*
 * Runs the real main window as a benchmark child: it opens the first listed port, prints ready,
 * then takes one command per line from standard input until that closes. ReceiveCheck and
 * InputProbe watch the window while the event loop runs; report and where print single lines the
 * parent parses, and each is flushed because the parent reads through a pipe.
 */
#include "bench/support/window_program.h"

#include <unistd.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPlainTextEdit>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <sstream>

#include "bench/support/input_probe.h"
#include "bench/support/pane_watch.h"
#include "bench/support/receive_check.h"
#include "console/tamsel.h"
#include "platform/posix/posix_serial_ports.h"
#include "platform/qt/qt_runtime.h"
#include "platform/utf.h"

namespace bench {
namespace {

// The text the lower pane shows: each CR LF, lone CR and lone LF one line break.
QString Displayed(const std::u16string& text) {
    QString shown = QString::fromStdU16String(text);
    // CR LF is replaced first; replacing lone CRs first would turn each CR LF into two breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// The figures of a report, once the view has caught up with the pane.
void Report(platform::QtRuntime& runtime, console::Tamsel& window, const ReceiveCheck& check,
            const InputProbe& probe) {
    // The delay lets pending text reach the view before the view's text is compared with the
    // control's.
    QTimer::singleShot(200, [&runtime, &window, &check, &probe] {
        auto* view = dynamic_cast<QPlainTextEdit*>(runtime.widget(window.RTextBuf));
        const bool same =
            view != nullptr && view->toPlainText() == Displayed(window.RTextBuf.Text());
        std::printf("bytes=%llu wrong=%llu probes=%d missed=%d slowest_ms=%.1f pane=%s\n",
                    static_cast<unsigned long long>(check.bytes()),
                    static_cast<unsigned long long>(check.wrongTicks()), probe.sent(),
                    probe.missed(), probe.slowestMs(), same ? "same" : "DIFFERENT");
        std::fflush(stdout);
    });
}

// Where the lower pane's text area stands in the window, for a program that
// watches its pixels.
void Where(platform::QtRuntime& runtime, console::Tamsel& window) {
    auto* pane = dynamic_cast<QAbstractScrollArea*>(runtime.widget(window.RTextBuf));
    const QWidget* area = pane->viewport();
    const QWidget* top = area->window();
    // The viewport's origin mapped into the top-level window gives coordinates relative to the
    // window whose id is sent, which is what GapsBetweenChanges grabs from.
    const PanePlace place{static_cast<unsigned long>(top->winId()),
                          QRect(area->mapTo(top, QPoint(0, 0)), area->size())};
    std::printf("%s\n", FormatPanePlace(place).c_str());
    std::fflush(stdout);
}

}  // namespace

int RunWindow(const std::string& programFolder) {
    platform::QtRuntime runtime;
    runtime.App().Title = u"Korvel";
    runtime.App().EXEName = u"korvel";
    runtime.App().Path = platform::FromUtf8(programFolder);
    platform::posix::PosixSerialPorts ports(programFolder);
    console::Tamsel window(runtime, ports);
    window.Show();
    window.ComboPort.setListIndex(0);
    window.ComboSpeed.setListIndex(17);
    window.ComStartStop_Click();
    // Without an open port the child quits with 1 before ready, so the parent's AwaitReady reports
    // the failure.
    if (!window.PortOpened) {
        std::printf("error: the port did not open\n");
        return 1;
    }
    ReceiveCheck check(window);
    InputProbe probe(runtime, window);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string received;
    // Reads come in pieces of any size, so bytes wait in `received` until a newline ends a
    // command; several commands in one read run in order, and unknown ones are ignored.
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char chunk[256];
        const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
        // End of input or a read error: the notifier is switched off so it stops firing, and the
        // loop ends with result 0.
        if (n <= 0) {
            input.setEnabled(false);
            QCoreApplication::exit(0);
            return;
        }
        received.append(chunk, static_cast<std::size_t>(n));
        for (auto end = received.find('\n'); end != std::string::npos; end = received.find('\n')) {
            std::istringstream line(received.substr(0, end));
            received.erase(0, end + 1);
            std::string command;
            line >> command;
            if (command == "hex" || command == "text") {
                window.CheckDisplay.setValue(command == "hex" ? 1 : 0);
            } else if (command == "expect") {
                std::uint64_t offset = 0;
                // A missing offset leaves 0, so checking starts at the stream's first byte.
                line >> offset;
                check.start(offset);
            } else if (command == "probe") {
                std::string on;
                line >> on;
                // Any word but on, or none, stops the probe.
                on == "on" ? probe.start() : probe.stop();
            } else if (command == "report") {
                Report(runtime, window, check, probe);
            } else if (command == "where") {
                Where(runtime, window);
            }
        }
    });
    std::printf("ready\n");
    std::fflush(stdout);
    const int result = QApplication::exec();
    // Runs the start/stop handler a second time after the loop ends, the first run having opened
    // the port.
    window.ComStartStop_Click();
    return result;
}

}  // namespace bench
