// The search bar's filter on a big folder, the way a user runs it: the real
// search bar over the real shell view (offscreen), a pattern typed, then
// Shift+Enter; the time runs from the key to the painted list. Then
// Ctrl+Delete, timed the same way, until the whole folder shows again.
//   search_filter DIR [ROUNDS] [PATTERN...]
// Without patterns: "1234" (11 of file-N.txt), "5" (a third), ".txt" (all).
// Timings go to stderr, one line per pattern and round.
#include "app/CFrameSettings.h"
#include "bars/CSearchDlgBar.h"
#include "bars/CSearchEdit.h"
#include "krview/CKRFolderListCtrl.h"
#include "krview/CKRShellView.h"
#include "krview/CViewSettingManager.h"
#include "krview/list/CShellListModel.h"
#include "shellkit/core/CShellNamespace.h"
#include "tabs/CFrameTabs.h"
#include "tabs/CViewFactory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>

#include <cstdio>

namespace {

class CShellViewFactory : public CViewFactory
{
public:
    CPluginView *CreateView(QWidget *strip, CViewPlugin *) override
    {
        auto *view = new CKRShellView;
        view->Create(strip);
        return view;
    }
    CViewPlugin *ChoosePlugin(QWidget *) override { return nullptr; }
};

int Rows(CFrameTabs &tabs)
{
    auto *view = static_cast<CKRShellView *>(tabs.ActiveView());
    return view->findChild<CKRFolderListCtrl *>()->Model()->RowCount();
}

// The key into the search box as the window system would deliver it, then
// the paint of whatever changed: the time until the user sees the list.
double PressAndPaint(QWidget *edit, Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    QElapsedTimer timer;
    timer.start();
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(edit, &release);
    QCoreApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: search_filter DIR [ROUNDS] [PATTERN...]\n");
        return 2;
    }
    const int rounds = args.size() > 1 ? std::max(1, args[1].toInt()) : 5;
    QStringList patterns = args.mid(2);
    if (patterns.isEmpty())
        patterns = {"1234", "5", ".txt"};

    CViewSettingManager settings;
    CViewSettingManager::SetInstance(&settings);
    int status = 0;
    {
        CShellViewFactory factory;
        CFrameSettings frameSettings;
        CFrameTabs tabs(&factory, &frameSettings);
        tabs.Area()->resize(1000, 700);
        tabs.Area()->show();
        if (!tabs.OpenFolder(
                CShellNamespace::LocalItem(QFile::encodeName(args[0])), QString(), true, false)) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(args[0]));
            return 1;
        }
        QCoreApplication::processEvents();
        const int all = Rows(tabs);
        CSearchDlgBar bar(&tabs);
        bar.Create();
        bar.resize(600, 28);
        bar.show();
        std::fprintf(stderr, "folder: %d items\n", all);
        for (int round = 0; round < rounds; ++round) {
            for (const QString &pattern : std::as_const(patterns)) {
                bar.Edit()->setText(pattern);
                const double filter = PressAndPaint(bar.Edit(), Qt::ShiftModifier, Qt::Key_Return);
                const int shown = Rows(tabs);
                const double clear = PressAndPaint(bar.Edit(), Qt::ControlModifier, Qt::Key_Delete);
                std::fprintf(stderr,
                    "\"%s\": filter %.1f ms (%d shown), clear %.1f ms (%d shown)\n",
                    qPrintable(pattern), filter, shown, clear, Rows(tabs));
                if (Rows(tabs) != all)
                    status = 1;
            }
        }
        tabs.Shutdown();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CViewSettingManager::SetInstance(nullptr);
    return status;
}
