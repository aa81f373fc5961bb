// libFuzzer target: any bytes as the workstation's layout_tela.json, read for a window's layout,
// the layout written back as the file keeps it, and a save over the file.

#include "layout/ry_focus_layout_file.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    using namespace tarvo::layout;
    fuzz::refusalAllowed([&] {
        const QString file = fuzz::fileOf(fuzz::bytesOf(data, size), QStringLiteral("layout_tela.json"));
        if (file.isEmpty())
            return;
        const auto saved = TRyFocusLayoutFile::LoadComponent(file, QStringLiteral("frmProdutos"));
        if (!saved)
            return;
        (void)saved->HasChanges();
        (void)TRyFocusLayoutFile::FileText(QJsonArray{saved->ToJSON()});
        TRyFocusLayoutFile::SaveComponent(file, *saved);
        (void)TRyFocusLayoutFile::LoadComponent(file, QStringLiteral("FRMPRODUTOS"));
    });
    return 0;
}
