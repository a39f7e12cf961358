// Enumeration and name-sort costs of the namespace layer.
//
// The folder of 100,000 files is made once under $KR_BENCH_DIR (default
// /tmp/kr-bench-100k) and reused, so runs measure a warm folder.

#include "shellkit/core/CFileSystemFolder.h"
#include "shellkit/core/CNameSortKey.h"
#include "shellkit/core/CShellNamespace.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kFiles = 100000;

QByteArray FixtureFolder()
{
    static QByteArray path;
    if (!path.isEmpty())
        return path;
    path = qgetenv("KR_BENCH_DIR");
    if (path.isEmpty())
        path = "/tmp/kr-bench-100k";
    ::mkdir(path.constData(), 0755);
    const QByteArray marker = path + "/file-99999.txt";
    struct stat st;
    if (::stat(marker.constData(), &st) != 0) {
        for (int i = 0; i < kFiles; ++i) {
            const QByteArray name = path + "/file-" + QByteArray::number(i) + ".txt";
            const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd >= 0)
                ::close(fd);
        }
    }
    return path;
}

// The yardstick: readdir plus one fstatat per entry, nothing kept.
void BM_ReaddirFstatat(benchmark::State &state)
{
    const QByteArray path = FixtureFolder();
    for (auto _ : state) {
        DIR *dir = ::opendir(path.constData());
        int n = 0;
        while (dirent *d = ::readdir(dir)) {
            struct stat st;
            if (::fstatat(::dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                ++n;
        }
        ::closedir(dir);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ReaddirFstatat)->Unit(benchmark::kMillisecond);

// The layer's enumeration: every item with its attribute snapshot.
void BM_EnumObjects(benchmark::State &state)
{
    const QByteArray path = FixtureFolder();
    CFileSystemFolder folder(CShellNamespace::LocalItem(path), path);
    QList<CShellItem> items;
    for (auto _ : state) {
        folder.EnumObjects(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, &items);
        benchmark::DoNotOptimize(items.size());
    }
    state.counters["items"] = double(items.size());
    // Fixed part of one item: the record plus the name's string header; the
    // name's characters come on top.
    state.counters["bytes_per_item"]
        = double(sizeof(CShellItem) + sizeof(QArrayData) + sizeof(char16_t));
}
BENCHMARK(BM_EnumObjects)->Unit(benchmark::kMillisecond);

QStringList MixedNames()
{
    static const char *words[] = {"報告書", "写真", "データ", "Report", "photo", "IMG_", "メモ",
        "readme", "ノート", "Backup", "議事録", "draft", "資料", "v", "テスト", "Final"};
    QStringList names;
    names.reserve(kFiles);
    QRandomGenerator rng(42);
    for (int i = 0; i < kFiles; ++i) {
        QString n = QString::fromUtf8(words[rng.bounded(16)]);
        n += QString::number(rng.bounded(5000));
        if (rng.bounded(3) == 0)
            n += QString::fromUtf8(words[rng.bounded(16)]);
        n += QStringLiteral(".txt");
        names << n;
    }
    return names;
}

// The name sort of a whole list: keys made once, then packed-prefix
// comparisons (CNameSortKey::SortedOrder).
void BM_SortByName(benchmark::State &state)
{
    const QStringList names = MixedNames();
    for (auto _ : state) {
        const QList<int> order = CNameSortKey::SortedOrder(names);
        benchmark::DoNotOptimize(order.constData());
    }
}
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond);

// Making the keys alone (done once per item, on the enumerating worker).
void BM_MakeSortKeys(benchmark::State &state)
{
    const QStringList names = MixedNames();
    for (auto _ : state) {
        std::vector<CNameSortKey> keys;
        keys.reserve(size_t(names.size()));
        for (const QString &n : names)
            keys.emplace_back(n);
        benchmark::DoNotOptimize(keys.data());
    }
}
BENCHMARK(BM_MakeSortKeys)->Unit(benchmark::kMillisecond);

// The sort alone over keys already made (a re-sort of a shown list).
void BM_SortByPrecomputedKeys(benchmark::State &state)
{
    const QStringList names = MixedNames();
    std::vector<CNameSortKey> keys;
    for (const QString &n : names)
        keys.emplace_back(n);
    for (auto _ : state) {
        const std::vector<int> order = CNameSortKey::SortedOrder(keys);
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_SortByPrecomputedKeys)->Unit(benchmark::kMillisecond);

// For comparison: the same sort comparing two names at a time with fresh keys.
void BM_SortByNamePairwise(benchmark::State &state)
{
    const QStringList names = MixedNames();
    for (auto _ : state) {
        std::vector<int> order(size_t(names.size()));
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(),
            [&](int a, int b) { return CNameSortKey::CompareNames(names[a], names[b]) < 0; });
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_SortByNamePairwise)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
