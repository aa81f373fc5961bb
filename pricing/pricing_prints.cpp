#include "pricing/pricing_prints.h"

#include "catalogue/shelf_price_labels.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/row_set.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/report/canvas.h"
#include "framework/report/text_metrics.h"
#include "logistics/impressao_etiquetas.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace tarvo::pricing {

namespace {

// A failure that ends a print with its own text and kind.
struct Falha {
    QString texto;
    QString tipo;
};

QString original(const QString &message)
{
    return QStringLiteral("\nMsg.Original: ") + message;
}

// Runs `work` on the caller's connection inside a savepoint of its transaction (or of one of
// its own when none is open), so that a failed statement spoils nothing of the caller's; any
// failure becomes the print's message: a Falha as it stands, anything else after `prefixo`.
ImpressaoPrecificacao guarded(db::Database &db, const QString &prefixo,
                              const std::function<void(ImpressaoPrecificacao &)> &work)
{
    ImpressaoPrecificacao out;
    try {
        db::Transaction tx(db);
        {
            db::Savepoint sp(db);
            work(out);
            sp.release();
        }
        // Read only: when this began the transaction, ending it changes nothing.
        tx.commit();
    } catch (const Falha &f) {
        out = ImpressaoPrecificacao();
        out.mensagem = f.texto;
        out.tipo = f.tipo;
    } catch (const std::exception &e) {
        out = ImpressaoPrecificacao();
        out.mensagem = prefixo + errorMessage(e);
    } catch (...) {
        out = ImpressaoPrecificacao();
        out.mensagem = prefixo + QStringLiteral("erro desconhecido.");
    }
    return out;
}

QString text(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString().trimmed();
}

QDate dateOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

QString parametro(db::Database &db, const QString &column)
{
    // Column names come from this file only.
    return text(
        db.scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM CE_PARAMETRO")));
}

// --- The "Argox" label.

report::Font labelFont(double points, bool bold)
{
    report::Font f;
    f.family = QStringLiteral("Arial Black");
    f.pointSize = points;
    f.bold = bold;
    return f;
}

constexpr double kLabelWidth = 104.9;
constexpr double kLabelHeight = 29.97;

// --- The change report.

constexpr double kMargin = 6.35;
constexpr double kPt = 0.3528;

report::Font reportFont(double points, bool bold = false)
{
    report::Font f;
    f.pointSize = points;
    f.bold = bold;
    return f;
}

const QString kMoney = QStringLiteral("#,0.00;-#,0.00");
const QString kQuantity = QStringLiteral("#,0.000;-#,0.000");

QString money(const QVariant &value)
{
    return value.isNull() ? QString() : formatFloat(kMoney, value.toDouble());
}

// VR_CMV and VR_ST are numbers written as text with "." as the decimal point.
QString moneyText(const QVariant &value)
{
    bool ok = false;
    const double v = value.toString().trimmed().toDouble(&ok);
    return ok ? formatFloat(kMoney, v) : QString();
}

// One printed line: elements placed from the line's top, x from the page's left edge.
struct Linha {
    double altura = 0;
    std::vector<report::Element> elementos;

    Linha &texto(double x, double largura, const QString &t, const report::Font &f,
                 report::Align align = report::Align::Left)
    {
        report::Element e;
        e.kind = report::ElementKind::Text;
        e.xMm = kMargin + x;
        e.yMm = 0;
        e.widthMm = largura;
        e.heightMm = altura;
        e.text = t;
        e.font = f;
        e.align = align;
        elementos.push_back(std::move(e));
        return *this;
    }
    Linha &traco(double y)
    {
        report::Element e;
        e.kind = report::ElementKind::Line;
        e.xMm = kMargin;
        e.yMm = y;
        e.widthMm = 210.0 - 2 * kMargin;
        e.heightMm = 0;
        elementos.push_back(std::move(e));
        return *this;
    }
};

// Lines kept on one page when they fit on one.
using Bloco = std::vector<Linha>;

class Paginas {
public:
    Paginas(std::function<double(report::Canvas &, int, double)> cabecalho)
        : canvas_(report::PageSetup::a4().margins(kMargin, kMargin, kMargin, kMargin)),
          cabecalho_(std::move(cabecalho))
    {
    }

    void bloco(const Bloco &linhas)
    {
        double altura = 0;
        for (const Linha &l : linhas)
            altura += l.altura;
        if (!aberta_ || (y_ + altura > fim() && y_ > inicio_ && altura <= fim() - inicio_))
            novaPagina();
        for (const Linha &l : linhas) {
            if (y_ + l.altura > fim() && y_ > inicio_)
                novaPagina();
            for (report::Element e : l.elementos) {
                e.yMm += y_;
                canvas_.add(std::move(e));
            }
            y_ += l.altura;
        }
    }

    report::Document documento()
    {
        if (!aberta_)
            novaPagina();
        return canvas_.takeDocument();
    }

private:
    static double fim() { return 297.0 - kMargin; }
    void novaPagina()
    {
        canvas_.newPage();
        aberta_ = true;
        inicio_ = cabecalho_(canvas_, canvas_.pageNumber(), kMargin);
        y_ = inicio_;
    }

    report::Canvas canvas_;
    std::function<double(report::Canvas &, int, double)> cabecalho_;
    bool aberta_ = false;
    double inicio_ = 0;
    double y_ = 0;
};

// Column boxes (x from the left margin, width) of the two layouts.
struct Colunas {
    double codX, codW, descX, descW, vendaX, vendaW, margemX, margemW, unidX, unidW, compraX,
        compraW, cmvX, cmvW;
};

constexpr Colunas kResumido{0, 14, 16, 92, 110, 22, 134, 18, 156, 12, 170, 27.3, 0, 0};
constexpr Colunas kCompleto{0, 14, 16, 72, 90, 22, 114, 18, 136, 12, 150, 22, 175.3, 22};

// List columns of the complete report: code, price, readjustment, discount, minimum value,
// commission.
constexpr double kListaX[] = {16, 40, 70, 94, 118, 146};
constexpr double kListaW[] = {22, 26, 20, 20, 24, 20};

} // namespace

// --- Label rows.

QList<LinhaEtiquetaPrecificacao> LinhasEtiquetasPrecificacao(db::Database &db, int empresa,
                                                             const QString &lista, bool similares)
{
    const QString list = lista.trimmed();
    QHash<int, std::optional<LinhaEtiquetaPrecificacao>> products;
    QList<LinhaEtiquetaPrecificacao> out;
    for (int code : ProdutosItensPrecificados(db, empresa, similares)) {
        if (!products.contains(code)) {
            std::optional<LinhaEtiquetaPrecificacao> found;
            QSqlQuery q = db.exec(
                QStringLiteral(
                    "SELECT P.DESCRICAO, M.DESCRICAO, P.ESTOQUE, P.VR_VENDA, P.DT_COMPRA, "
                    "C.DESCRICAO, G.DESCRICAO, P.UNID, P.PROCODBAR FROM CE_PRODUTOS P JOIN "
                    "CE_CLASSES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLASSES = P.CLASSE LEFT JOIN "
                    "CE_MARCAS M ON M.COD_EMP = P.COD_EMP AND M.COD_MARCAS = P.MARCA LEFT JOIN "
                    "CE_GRUPOS G ON G.COD_EMP = P.COD_EMP AND G.COD_GRUPO = P.GRUPO WHERE "
                    "P.COD_EMP = ? AND P.COD_PROD = ? AND P.INC_ICM = 'S' AND C.IMP_ETIQ = 'S'"),
                {empresa, code});
            if (q.next()) {
                LinhaEtiquetaPrecificacao l;
                l.codProd = code;
                l.descricao = text(q.value(0));
                l.descMc = text(q.value(1));
                l.qtd = q.value(2).toDouble();
                l.vrVenda = q.value(3).toDouble();
                l.dtCompra = dateOf(q.value(4));
                l.descCl = text(q.value(5));
                l.descG = text(q.value(6));
                l.unid = text(q.value(7));
                l.procodbar = text(q.value(8));
                q.finish();
                l.vrVendaLstPrc =
                    list.isEmpty()
                        ? l.vrVenda
                        : db.scalar(
                                QStringLiteral("SELECT VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE "
                                               "COD_EMP = ? AND COD_LSTPRC = ? AND COD_PROD = ?"),
                                {empresa, list, code})
                              .toDouble();
                found = l;
            }
            products.insert(code, found);
        }
        if (const auto &l = products.value(code))
            out.append(*l);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const LinhaEtiquetaPrecificacao &a, const LinhaEtiquetaPrecificacao &b) {
                         if (a.descCl != b.descCl)
                             return a.descCl < b.descCl;
                         return a.descricao < b.descricao;
                     });
    return out;
}

// --- The "Argox" label.

QString PrecoEtiquetaArgox(const LinhaEtiquetaPrecificacao &linha)
{
    const double lista = ArredondaValor(linha.vrVendaLstPrc, 2);
    const double preco = lista > 0 ? lista : linha.vrVenda;
    return linha.unid + QStringLiteral(" - ") + formatFloat(QStringLiteral("0.00"), preco);
}

QString CodigoBarrasEtiquetaArgox(const QString &procodbar)
{
    const QString code = procodbar.trimmed();
    const qsizetype n = code.size();
    return n == 8 || n == 12 || n == 13 || n == 14 ? code : QString();
}

report::Document MontaEtiquetaArgox(const QList<LinhaEtiquetaPrecificacao> &linhas,
                                    bool imprimeMarca)
{
    report::Canvas c(report::PageSetup::custom(kLabelWidth, kLabelHeight).margins(0, 0, 0, 0));
    const report::Font descricao = labelFont(13, true);
    const double alturaDescricao = imprimeMarca ? 13.76 : 25.4;
    const double linhaDescricao = descricao.pointSize * kPt * 1.25;
    const int maxLinhas =
        std::max(1, static_cast<int>(std::floor(alturaDescricao / linhaDescricao)));
    for (const LinhaEtiquetaPrecificacao &l : linhas) {
        c.newPage();
        // Word-wrapped and centred in its box; what does not fit the box is not printed.
        const QStringList partes = report::wrapText(l.descricao, descricao, 78.05);
        const int n = std::min(maxLinhas, static_cast<int>(partes.size()));
        for (int i = 0; i < n; ++i)
            c.text(7.94, 0.79 + i * linhaDescricao, partes[i], descricao, report::Align::Center,
                   78.05, linhaDescricao);
        if (imprimeMarca)
            c.text(7.67, 14.29, l.descMc, labelFont(10, true), report::Align::Center, 78.05, 3.70);
        c.text(7.67, 16.93, PrecoEtiquetaArgox(l), labelFont(24, true), report::Align::Left, 67.47,
               10.85);
        const QString barras = CodigoBarrasEtiquetaArgox(l.procodbar);
        if (!barras.isEmpty())
            c.text(75.41, 23.81, barras, labelFont(9, false), report::Align::Center, 29.10, 3.70);
    }
    return c.takeDocument();
}

// --- The change report.

QString LegendaMargemRelatorio(int tipoCalcVrVenda)
{
    switch (tipoCalcVrVenda) {
    case 1:
        return QStringLiteral("MarkUp");
    case 2:
        return QStringLiteral("Vr Fixo R$");
    default:
        return QStringLiteral("Lucro %");
    }
}

report::Document MontaRelatorioAlteracoesPrecos(const db::RowSet &linhas, bool completo,
                                                const QString &legendaMargem,
                                                const QDateTime &emissao)
{
    const Colunas &k = completo ? kCompleto : kResumido;
    const report::Font f8 = reportFont(8);
    const report::Font b8 = reportFont(8, true);
    const report::Font b7 = reportFont(7, true);
    const report::Font f7 = reportFont(7);
    const double width = 210.0 - 2 * kMargin;

    auto cabecalho = [&](report::Canvas &c, int pagina, double top) {
        const double L = kMargin;
        c.text(L, top, QStringLiteral(":: ERP - Tarvo ::"), b8, report::Align::Left, 60, 4);
        c.text(L + width - 62, top, QStringLiteral("Emissão:"), b8, report::Align::Left, 16, 4);
        c.text(L + width - 46, top, emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), f8,
               report::Align::Left, 46, 4);
        c.text(L + width - 62, top + 4, QStringLiteral("Página:"), b8, report::Align::Left, 16, 4);
        c.text(L + width - 46, top + 4, QString::number(pagina), f8, report::Align::Left, 46, 4);
        c.text(L, top + 8,
               completo ? QStringLiteral("Alterações de Preços (Completa)")
                        : QStringLiteral("Alterações de Preços "),
               reportFont(12, true), report::Align::Center, width, 6);
        c.line(L, top + 14.5, L + width, top + 14.5);
        const double t1 = top + 15.5, t2 = top + 19;
        c.text(L + k.codX, t2, QStringLiteral("Produto"), b8, report::Align::Left, 30, 3.5);
        c.text(L + k.vendaX, t1, QStringLiteral("Vlr Venda"), b8, report::Align::Right, k.vendaW,
               3.5);
        c.text(L + k.vendaX, t2, QStringLiteral("Padrão"), b8, report::Align::Right, k.vendaW, 3.5);
        c.text(L + k.margemX, t2, legendaMargem, b8, report::Align::Right, k.margemW, 3.5);
        c.text(L + k.unidX, t2, QStringLiteral("Unid."), b8, report::Align::Left, k.unidW, 3.5);
        c.text(L + k.compraX, t1, QStringLiteral("Valor de"), b8, report::Align::Right, k.compraW,
               3.5);
        c.text(L + k.compraX, t2, QStringLiteral("Compra"), b8, report::Align::Right, k.compraW,
               3.5);
        if (completo)
            c.text(L + k.cmvX, t2, QStringLiteral("Valor CMV"), b8, report::Align::Right, k.cmvW,
                   3.5);
        c.line(L, top + 23, L + width, top + 23);
        return top + 24;
    };
    Paginas paginas(cabecalho);

    const auto value = [&linhas](qsizetype row, const char *column) {
        return linhas.value(row, QString::fromLatin1(column));
    };
    Bloco bloco;
    QVariant classe;
    bool primeira = true;
    for (qsizetype i = 0; i < linhas.size();) {
        // Each product: its header, its lists and ranges, its footer, kept on one page.
        const QVariant produto = value(i, "COD_PROD");
        qsizetype fimProduto = i;
        while (fimProduto < linhas.size() && value(fimProduto, "COD_PROD") == produto &&
               value(fimProduto, "COD_CLASSES") == value(i, "COD_CLASSES"))
            ++fimProduto;

        bloco.clear();
        if (primeira || value(i, "COD_CLASSES") != classe) {
            classe = value(i, "COD_CLASSES");
            primeira = false;
            Linha l{6, {}};
            l.texto(0, width, text(value(i, "DESC_CL")), reportFont(9, true)).traco(5.5);
            bloco.push_back(std::move(l));
        }
        Linha cab{4.5, {}};
        cab.texto(k.codX, k.codW, text(value(i, "COD_PROD")), f8, report::Align::Right)
            .texto(k.descX, k.descW, text(value(i, "DESC_PROD")), f8)
            .texto(k.vendaX, k.vendaW, money(value(i, "VDA_PADRAO")), f8, report::Align::Right)
            .texto(k.margemX, k.margemW, money(value(i, "LUCRO_PROD")), f8, report::Align::Right)
            .texto(k.unidX, k.unidW, text(value(i, "UNID")), f8)
            .texto(k.compraX, k.compraW, money(value(i, "VR_COMPRA")), f8, report::Align::Right);
        if (completo)
            cab.texto(k.cmvX, k.cmvW, moneyText(value(i, "VR_CMV")), f8, report::Align::Right);
        bloco.push_back(std::move(cab));

        bool temLista = false;
        for (qsizetype r = i; r < fimProduto && !temLista; ++r)
            temLista = !text(value(r, "CODLSTPRC_LISTA_ITEM")).isEmpty();
        // A product in no list prints no list titles.
        if (completo && temLista) {
            Linha titulos{4, {}};
            const QString nomes[] = {QStringLiteral("Lista"),     QStringLiteral("Valor de Venda"),
                                     QStringLiteral("Reajuste"),  QStringLiteral("Desconto"),
                                     QStringLiteral("Vr Mínimo"), QStringLiteral("Comissão")};
            for (int c = 0; c < 6; ++c)
                titulos.texto(kListaX[c], kListaW[c], nomes[c], b7,
                              c == 0 ? report::Align::Left : report::Align::Right);
            bloco.push_back(std::move(titulos));

            QVariant listaItem, listaQtd;
            for (qsizetype r = i; r < fimProduto; ++r) {
                const QVariant item = value(r, "CODLSTPRC_LISTA_ITEM");
                if (item.isNull() || text(item).isEmpty())
                    continue;
                const QVariant qtd = value(r, "CODLSTPRC_LISTA_QTD");
                if (r == i || item != listaItem || qtd != listaQtd) {
                    listaItem = item;
                    listaQtd = qtd;
                    // Each value under its own title.
                    const QString valores[] = {text(item),
                                               money(value(r, "VDA_LISTA_ITEM")),
                                               money(value(r, "LUCRO_LISTA_ITEM")),
                                               money(value(r, "DESC_LISTA_ITEM")),
                                               money(value(r, "VLRMIN_LISTA_ITEM")),
                                               money(value(r, "COM_LISTA_ITEM"))};
                    Linha lista{4, {}};
                    for (int c = 0; c < 6; ++c)
                        lista.texto(kListaX[c], kListaW[c], valores[c], f8,
                                    c == 0 ? report::Align::Left : report::Align::Right);
                    bloco.push_back(std::move(lista));
                }
                if (value(r, "QTD_MIN").toDouble() > 0) {
                    const QString unid = text(value(r, "UNID"));
                    Linha faixa{3.8, {}};
                    faixa.texto(20, 11, QStringLiteral("Qtd Min"), b7)
                        .texto(31, 16, formatFloat(kQuantity, value(r, "QTD_MIN").toDouble()), f7,
                               report::Align::Right)
                        .texto(48, 8, unid, f7)
                        .texto(58, 11, QStringLiteral("Qtd Max"), b7)
                        .texto(69, 16, formatFloat(kQuantity, value(r, "QTD_MAX").toDouble()), f7,
                               report::Align::Right)
                        .texto(86, 8, unid, f7)
                        .texto(98, 13, QStringLiteral("Reajuste"), b7)
                        .texto(111, 12, money(value(r, "LUCRO_LISTA_QTD")), f7,
                               report::Align::Right)
                        .texto(128, 13, QStringLiteral("Vr Venda"), b7)
                        .texto(141, 18, money(value(r, "VDA_LISTA_QTD")), f7, report::Align::Right)
                        .texto(164, 10, QStringLiteral("Descto"), b7)
                        .texto(174, 12, money(value(r, "DESC_LISTA_QTD")), f7,
                               report::Align::Right);
                    bloco.push_back(std::move(faixa));
                }
            }
        }
        if (value(i, "PROD_MESTRE").toInt() != 0) {
            const QString aviso =
                completo ? text(value(i, "COD_PROD")) +
                               QStringLiteral(" é um produto mestre, verifique os preços para "
                                              "o(s) produto(s) filho(s)")
                         : QStringLiteral("Este é um produto mestre, verifique os preços para "
                                          "o(s) produto(s) filho(s)");
            Linha rodape{4.5, {}};
            rodape.texto(k.descX, width - k.descX, aviso, b8);
            bloco.push_back(std::move(rodape));
        }
        paginas.bloco(bloco);
        i = fimProduto;
    }
    return paginas.documento();
}

// --- The prints.

ImpressaoPrecificacao EtiquetasPrecificacao(db::Database &db, int empresa,
                                            const EscolhasImpressaoPrecificacao &escolhas)
{
    return guarded(
        db, QStringLiteral("Problemas na impressão de etiquetas. Contate o suporte! "),
        [&](ImpressaoPrecificacao &out) {
            const QList<LinhaEtiquetaPrecificacao> linhas =
                LinhasEtiquetasPrecificacao(db, empresa, escolhas.lista, escolhas.similares);
            if (linhas.isEmpty())
                return;
            if (escolhas.formatacao == 1) {
                db::Dataset produtos;
                produtos.addField(QStringLiteral("DESCRICAO"), db::FieldType::String,
                                  db::FieldKind::Data, 60);
                produtos.addField(QStringLiteral("DESC_MC"), db::FieldType::String,
                                  db::FieldKind::Data, 40);
                produtos.addField(QStringLiteral("VR_VENDA"), db::FieldType::Float);
                produtos.addField(QStringLiteral("VR_VENDA_LSTPRC"), db::FieldType::Float);
                produtos.CreateDataSet();
                for (const LinhaEtiquetaPrecificacao &l : linhas) {
                    produtos.Append();
                    produtos.FieldByName(QStringLiteral("DESCRICAO")).SetValue(l.descricao);
                    produtos.FieldByName(QStringLiteral("DESC_MC")).SetValue(l.descMc);
                    produtos.FieldByName(QStringLiteral("VR_VENDA")).SetValue(l.vrVenda);
                    produtos.FieldByName(QStringLiteral("VR_VENDA_LSTPRC"))
                        .SetValue(l.vrVendaLstPrc);
                    produtos.Post();
                }
                out.documentos.append(catalogue::ImprimeEtiquetasPreco(db, produtos));
                return;
            }

            int codLayout = 0;
            bool temLayout = false;
            try {
                QSqlQuery q = db.exec(
                    QStringLiteral("SELECT COD_LAYOUT FROM VD_LAYOUT_ETIQUETAS WHERE COD_EMP = ? "
                                   "AND COD_DIV = ? AND TIPO_ETIQUETA = 3 ORDER BY COD_LAYOUT"),
                    {empresa, escolhas.filial});
                temLayout = q.next();
                if (temLayout)
                    codLayout = q.value(0).toInt();
            } catch (const std::exception &e) {
                throw Falha{QStringLiteral("ERRO ao pesquisar layout personalizado da etiqueta "
                                           "gôndola!") +
                                original(errorMessage(e)),
                            QStringLiteral("E")};
            }
            if (temLayout) {
                db::RowSet dados;
                try {
                    dados = logistics::PRC_ERP_CONS_ETIQUETA_GONDOLA(
                        db, {.PCOD_EMP = empresa,
                             .PCOD_PROD = 0,
                             .PCOD_LSTPRC = escolhas.lista.trimmed(),
                             .PTIPO = escolhas.similares ? 3 : 1});
                } catch (const std::exception &e) {
                    throw Falha{QStringLiteral("ERRO ao pesquisar dados dos produtos para "
                                               "impressão de etiqueta gôndola!") +
                                    original(errorMessage(e)),
                                QStringLiteral("E")};
                }
                logistics::LayoutEtiquetaCarregado layout;
                try {
                    layout = logistics::CarregaLayoutEtiqueta(db, codLayout, 3, empresa);
                } catch (const std::exception &e) {
                    throw Falha{QStringLiteral("ERRO ao carregar o layout da etiqueta gôndola!") +
                                    original(errorMessage(e)),
                                QStringLiteral("E")};
                }
                out.documentos.append(logistics::MontaEtiquetasLayout(layout.design, 3, dados));
                return;
            }
            const bool imprimeMarca =
                parametro(db, QStringLiteral("HAB_DIG_DESCR_PRODUTO")) != QLatin1String("N");
            out.documentos.append(MontaEtiquetaArgox(linhas, imprimeMarca));
        });
}

ImpressaoPrecificacao RelatorioAlteracoesPrecificacao(db::Database &db, int empresa,
                                                      const EscolhasImpressaoPrecificacao &escolhas)
{
    return guarded(db, QStringLiteral("Houve um problema na impressão. Contate o suporte! "),
                   [&](ImpressaoPrecificacao &out) {
                       const db::RowSet linhas =
                           SP_ERP_CONS_VD_LISTAPRECO_ALTERACAOPRECOSII(db, empresa);
                       if (linhas.isEmpty())
                           return;
                       const QString legenda = LegendaMargemRelatorio(
                           parametro(db, QStringLiteral("TIPO_CALC_VR_VENDA")).toInt());
                       out.documentos.append(MontaRelatorioAlteracoesPrecos(
                           linhas, escolhas.tipoImpressao == 1, legenda, db::DataHoraServidor(db)));
                   });
}

} // namespace tarvo::pricing
