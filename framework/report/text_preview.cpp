#include "framework/report/text_preview.h"

#include "framework/core/cp1252.h"

namespace tarvo::report {

namespace {

constexpr double kMargem = 6.35;
constexpr double kLinhaMm = 3.9; // 9 pt with its leading
constexpr double kCabecalhoMm = 16.0;
constexpr double kDetalheMm = 5.0;

double alturaCabecalho(const TextPreviewHeader &h)
{
    return kCabecalhoMm + kDetalheMm * static_cast<double>(h.details.size());
}

Element texto(double x, double y, const QString &t, const Font &f)
{
    Element e;
    e.xMm = x;
    e.yMm = y;
    e.heightMm = kLinhaMm;
    e.text = t;
    e.font = f;
    return e;
}

void cabecalho(Page &page, const PageSetup &setup, const TextPreviewHeader &h, int numero)
{
    Font f;
    f.bold = true;
    const double y = setup.topMm;
    page.elements.push_back(texto(setup.leftMm, y, h.system, f));
    page.elements.push_back(texto(setup.leftMm, y + 5, h.title, f));
    Element emissao = texto(
        setup.leftMm, y,
        QStringLiteral("Emissão : ") + h.issued.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), f);
    emissao.widthMm = setup.contentWidthMm();
    emissao.align = Align::Right;
    page.elements.push_back(emissao);
    Element pagina = texto(setup.leftMm, y + 5, QStringLiteral("Página : %1").arg(numero), f);
    pagina.widthMm = setup.contentWidthMm();
    pagina.align = Align::Right;
    page.elements.push_back(pagina);
    double yDetalhe = y + 10;
    for (const QString &d : h.details) {
        page.elements.push_back(texto(setup.leftMm, yDetalhe, d, f));
        yDetalhe += kDetalheMm;
    }
    Element regua;
    regua.kind = ElementKind::Line;
    regua.xMm = setup.leftMm;
    regua.yMm = y + 11 + kDetalheMm * static_cast<double>(h.details.size());
    regua.widthMm = setup.contentWidthMm();
    page.elements.push_back(regua);
}

} // namespace

std::vector<QStringList> textPreviewPages(const QByteArray &buffer)
{
    std::vector<QStringList> pages;
    for (const QByteArray &folha : buffer.split('\x0c')) {
        QStringList linhas;
        const QList<QByteArray> partes = folha.split('\r');
        for (qsizetype i = 0; i < partes.size(); ++i) {
            if (i == 0 && partes[i].isEmpty())
                continue;
            linhas << fromCp1252(partes[i]);
        }
        pages.push_back(linhas);
    }
    // A buffer ending with a form feed has no page after it.
    if (pages.size() > 1 && pages.back().isEmpty())
        pages.pop_back();
    return pages;
}

Document TextPreviewDocument(const QByteArray &buffer, const TextPreviewHeader &header)
{
    Document doc;
    doc.setup = PageSetup::a4().margins(kMargem, kMargem, kMargem, kMargem);
    const PageSetup &s = doc.setup;
    Font mono;
    mono.family = QStringLiteral("DejaVu Sans Mono");
    mono.bold = true;
    const double cabecalhoMm = alturaCabecalho(header);
    const int porFolha =
        static_cast<int>((s.heightMm - s.topMm - s.bottomMm - cabecalhoMm) / kLinhaMm);
    for (const QStringList &linhas : textPreviewPages(buffer)) {
        qsizetype i = 0;
        do {
            Page page;
            cabecalho(page, s, header, static_cast<int>(doc.pages.size()) + 1);
            double y = s.topMm + cabecalhoMm;
            for (int n = 0; n < porFolha && i < linhas.size(); ++n, ++i, y += kLinhaMm)
                page.elements.push_back(texto(s.leftMm, y, linhas[i], mono));
            doc.pages.push_back(std::move(page));
        } while (i < linhas.size());
    }
    return doc;
}

} // namespace tarvo::report
