// The drive bar's refill: 30 drives, half of them removal candidates (so 45
// buttons and a separator), with their icons from the shared image list.
// Goal: under 5 ms a refill. Usage: drive_bar [benchmark options]
#include "bars/CDriveBar.h"
#include "shellkit/core/CDriveProvider.h"
#include "shellkit/core/CShellNamespace.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

class CListedDrives : public CDriveProvider
{
public:
    explicit CListedDrives(int count)
    {
        for (int i = 0; i < count; ++i) {
            CDriveRecord record;
            record.mountPath = QStringLiteral("/media/user/DRIVE%1").arg(i);
            record.item = CItemIdList({CShellNamespace::ComputerSegment, record.mountPath});
            record.name = QStringLiteral("DRIVE%1").arg(i);
            record.iconKey = QStringLiteral("drive-removable-media|drive-harddisk");
            record.vendor = QStringLiteral("Vendor");
            record.product = QStringLiteral("Product %1").arg(i);
            record.hasDrive = record.removable = record.canEject = i % 2 == 0;
            m_drives.append(record);
        }
        RefillNow();
    }
    void Run(Action, const CDriveRecord &, std::shared_ptr<IMountAsker>, Finished) override { }

protected:
    QList<CDriveRecord> ReadDrives() override { return m_drives; }

private:
    QList<CDriveRecord> m_drives;
};

void Refill30(benchmark::State &state)
{
    CListedDrives drives(30);
    CDriveBar bar(nullptr, nullptr, &drives);
    bar.resize(1200, 30);
    bar.show();
    for (auto _ : state) {
        bar.Refill();
        // The layout of the new buttons belongs to the refill's cost.
        QCoreApplication::processEvents();
    }
    state.counters["buttons"] = double(bar.Buttons().size());
}
BENCHMARK(Refill30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
