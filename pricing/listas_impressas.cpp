#include "pricing/listas_impressas.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"
#include "framework/core/fixed_width.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/db/row_set.h"
#include "framework/db/text_collation.h"
#include "framework/report/canvas.h"
#include "framework/report/text_metrics.h"
#include "stock/routine_params.h"

#include <QSqlQuery>

#include <functional>

namespace tarvo::pricing {

namespace {

const QString kTodos = QStringLiteral("9999999999");

QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

QDate data(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QString dataTexto(const QVariant &v)
{
    const QDate d = data(v);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString L(const QVariant &v, int n)
{
    return CompletaEspacos(v, n, QStringLiteral("D"));
}

QString R(const QVariant &v, int n)
{
    return CompletaEspacos(v, n, QStringLiteral("E"));
}

QString money(const QVariant &v, const QString &mascara = QStringLiteral("#,##0.00"))
{
    return v.isNull() ? QString() : formatFloat(mascara, ArredondaValor(v.toDouble(), 2));
}

// The title of the text prints by order and the width of their page field.
QString tituloTexto(int ordem, int &largura)
{
    switch (ordem) {
    case OrdemClasses:
        largura = 40;
        return QStringLiteral("Lista de Precos por Classe - ");
    case OrdemSetores:
        largura = 39;
        return QStringLiteral("Lista de Precos por Setores - ");
    case OrdemFabricantes:
        largura = 35;
        return QStringLiteral("Lista de Precos por Fabricantes - ");
    default:
        largura = 51;
        return QStringLiteral("Lista de Precos - ");
    }
}

// A text print as the printer gets it: each line ends in CR LF.
class SaidaTexto {
public:
    void linha(const QByteArray &bytes) { out_ += bytes + "\r\n"; }
    void linha(const QString &text) { linha(toCp1252(text)); }
    QByteArray bytes() const { return out_; }

private:
    QByteArray out_;
};

const QByteArray kFF("\x0c", 1);
const QByteArray kSO("\x0e", 1);
const QByteArray kSI("\x0f", 1);
const QByteArray kDC2("\x12", 1);
const QByteArray kDuploOn("\x1b\x47", 2);
const QByteArray kDuploOff("\x1b\x48", 2);

// The common run of III and IV: headers every 55 rows, group breaks, the total and the last
// form feed. `grupo` names the group column; `linhaGrupo` writes a group (and returns the
// lines it used); `cabecalho` writes a header for the row that opens the page.
QByteArray imprimeTexto(const db::RowSet &linhas, int ordem, const QString &grupo,
                        const std::function<int(SaidaTexto &, const QString &)> &linhaGrupo,
                        const std::function<void(SaidaTexto &, qsizetype, int)> &cabecalho,
                        const std::function<void(SaidaTexto &, qsizetype)> &linhaProduto)
{
    SaidaTexto out;
    int contador = 63;
    int pagina = 1;
    int itens = 0;
    QString grupoAtual;
    bool primeira = true;
    for (qsizetype r = 0; r < linhas.size(); ++r) {
        if (contador >= 63) {
            if (pagina > 1)
                out.linha(kFF);
            cabecalho(out, r, pagina);
            contador = 8;
            ++pagina;
        }
        if (ordem != OrdemAlfabetica) {
            const QString g = texto(linhas.value(r, grupo));
            if (primeira || g != grupoAtual) {
                contador += linhaGrupo(out, g);
                grupoAtual = g;
            }
        }
        primeira = false;
        linhaProduto(out, r);
        ++contador;
        ++itens;
    }
    out.linha(QStringLiteral("                        Total de Itens: ") + QString::number(itens));
    if (contador <= 63)
        out.linha(kFF);
    return out.bytes();
}

QString linhaTitulo(int ordem, const QDate &hoje, int pagina)
{
    int largura = 0;
    const QString titulo = tituloTexto(ordem, largura);
    return titulo + hoje.toString(QStringLiteral("dd/MM/yyyy")) +
           R(QStringLiteral("Pagina: ") + QString::number(pagina), largura);
}

const QString kTracos(79, QLatin1Char('-'));

// --- Page reports.

constexpr double kMargem = 8.0;
constexpr double kLargura = 210.0 - 2 * kMargem;
constexpr double kFim = 297.0 - kMargem;

report::Font fonte(double pontos, bool negrito = false)
{
    report::Font f;
    f.pointSize = pontos;
    f.bold = negrito;
    return f;
}

// Rows flowing down A4 pages under a header drawn on every page.
class Fluxo {
public:
    explicit Fluxo(std::function<double(report::Canvas &, int)> cabecalho)
        : canvas_(report::PageSetup::a4().margins(kMargem, kMargem, kMargem, kMargem)),
          cabecalho_(std::move(cabecalho))
    {
    }
    // Room for `altura` mm, on a new page when needed; returns the line's top.
    double reserva(double altura)
    {
        if (!aberta_ || y_ + altura > kFim)
            novaPagina();
        const double top = y_;
        y_ += altura;
        return top;
    }
    report::Canvas &canvas() { return canvas_; }
    report::Document documento()
    {
        if (!aberta_)
            novaPagina();
        return canvas_.takeDocument();
    }

private:
    void novaPagina()
    {
        canvas_.newPage();
        aberta_ = true;
        y_ = cabecalho_(canvas_, canvas_.pageNumber());
    }
    report::Canvas canvas_;
    std::function<double(report::Canvas &, int)> cabecalho_;
    bool aberta_ = false;
    double y_ = 0;
};

// A description cut to its column, so that it never runs over the next one.
QString cabe(QString t, const report::Font &f, double largura)
{
    while (!t.isEmpty() && report::textWidthMm(t, f) > largura)
        t.chop(1);
    return t;
}

struct Coluna {
    QString titulo;
    double x;
    double largura;
    report::Align align = report::Align::Left;
};

QString tituloRelatorio(int ordem, bool fabricanteSingular = true)
{
    switch (ordem) {
    case OrdemClasses:
        return QStringLiteral("Lista de Preços por Classes");
    case OrdemSetores:
        return QStringLiteral("Lista de Preços por Setores");
    case OrdemFabricantes:
        return fabricanteSingular ? QStringLiteral("Lista de Preços por Fabricante")
                                  : QStringLiteral("Lista de Preços por Fabricantes");
    default:
        return QStringLiteral("Lista de Preços");
    }
}

// The page header of III, IV and V; returns where the rows start.
double cabecalhoRelatorio(report::Canvas &c, int pagina, const CabecalhoListaPreco &cab,
                          const QString &subtitulo, const QString &vigencia,
                          const QList<Coluna> &colunas)
{
    const double x = kMargem;
    double y = kMargem;
    c.text(x, y, tituloRelatorio(cab.ordem), fonte(13, true), report::Align::Left, 130, 6);
    c.text(x + kLargura - 50, y, QStringLiteral("Data:"), fonte(8, true), report::Align::Left, 14,
           4);
    c.text(x + kLargura - 36, y, cab.hoje.toString(QStringLiteral("dd/MM/yyyy")), fonte(8),
           report::Align::Right, 36, 4);
    c.text(x + kLargura - 50, y + 4, QStringLiteral("Página:"), fonte(8, true), report::Align::Left,
           14, 4);
    c.text(x + kLargura - 36, y + 4, QString::number(pagina), fonte(8), report::Align::Right, 36,
           4);
    y += 7;
    c.text(x, y, cab.fantasia + QStringLiteral(" FONE: ") + cab.telefones, fonte(9, true),
           report::Align::Left, 140, 4.5);
    y += 5;
    if (!subtitulo.isEmpty() || !vigencia.isEmpty()) {
        c.text(x, y, subtitulo, fonte(9), report::Align::Left, 110, 4.5);
        c.text(x + 110, y, vigencia, fonte(9), report::Align::Right, kLargura - 110, 4.5);
        y += 5;
    }
    c.text(x, y, QStringLiteral("Filial: ") + cab.filial, fonte(8), report::Align::Left, kLargura,
           4);
    y += 5;
    c.line(x, y, x + kLargura, y);
    y += 0.8;
    for (const Coluna &col : colunas)
        c.text(x + col.x, y, col.titulo, fonte(8, true), col.align, col.largura, 4);
    y += 4.5;
    c.line(x, y, x + kLargura, y);
    return y + 1;
}

// The alphabetical order has no groups: no empty band.
void linhaGrupo(Fluxo &f, const QString &grupo)
{
    if (grupo.isEmpty())
        return;
    const double y = f.reserva(7);
    f.canvas().text(kMargem, y + 1.5, grupo, fonte(10, true), report::Align::Left, kLargura, 5);
}

void sumario(Fluxo &f, const QString &texto, qsizetype n)
{
    const double y = f.reserva(8);
    f.canvas().line(kMargem, y + 1, kMargem + kLargura, y + 1);
    f.canvas().text(kMargem, y + 2, texto + QString::number(n), fonte(9, true), report::Align::Left,
                    kLargura, 5);
}

QString vigenciaPrimeira(const db::RowSet &linhas)
{
    if (linhas.isEmpty())
        return QString();
    return QStringLiteral("Vigência : ") +
           dataTexto(linhas.value(0, QStringLiteral("DT_VIGENCIA_INICIO"))) +
           QStringLiteral(" até ") +
           dataTexto(linhas.value(0, QStringLiteral("DT_VIGENCIA_FINAL")));
}

} // namespace

QList<int> LeItensListaPreco(const QString &itens)
{
    if (itens.trimmed() == kTodos)
        return {};
    return db::parseListParameter(itens, db::ListKind::Integers).codes();
}

QString CampoNumero(const QVariant &valor, int largura, const QString &mascara)
{
    if (valor.isNull() || !valor.isValid())
        return Espacos(largura);
    const int casas = mascara.contains(QLatin1Char('.'))
                          ? static_cast<int>(mascara.size() - mascara.indexOf(QLatin1Char('.')) - 1)
                          : 0;
    QString t = formatFloat(mascara, ArredondaValor(valor.toDouble(), casas));
    if (t.size() > largura)
        t.remove(QLatin1Char('.'));
    if (t.size() > largura)
        return QString(largura, QLatin1Char('*'));
    return R(t, largura);
}

QByteArray TextoListaPrecoIII(const db::RowSet &linhas, const CabecalhoListaPreco &cab)
{
    return imprimeTexto(
        linhas, cab.ordem, QStringLiteral("GRUPO"),
        [](SaidaTexto &out, const QString &g) {
            out.linha(g);
            return 1;
        },
        [&](SaidaTexto &out, qsizetype r, int pagina) {
            out.linha(kTracos);
            out.linha(linhaTitulo(cab.ordem, cab.hoje, pagina));
            out.linha(QStringLiteral("Vigência : ") +
                      dataTexto(linhas.value(r, QStringLiteral("DT_VIGENCIA_INICIO"))) +
                      QStringLiteral(" ") +
                      dataTexto(linhas.value(r, QStringLiteral("DT_VIGENCIA_FINAL"))));
            out.linha(kTracos);
            out.linha(L(QStringLiteral("Cod."), 5) + L(QStringLiteral("Descricao"), 44) + u' ' +
                      R(QStringLiteral("Unid"), 3) + u' ' + R(QStringLiteral("Pad.Enc."), 9) +
                      u' ' + R(QStringLiteral("V.Venda"), 7) + u' ' + L(QStringLiteral("OBS."), 7));
        },
        [&](SaidaTexto &out, qsizetype r) {
            const auto v = [&](const char *c) { return linhas.value(r, QString::fromLatin1(c)); };
            out.linha(L(texto(v("CODIGO")), 5) + L(texto(v("PRODUTO")), 44) + u' ' +
                      R(texto(v("UNIDADE")), 3) + u' ' + R(texto(v("PE")), 9) + u' ' +
                      CampoNumero(v("VR_LISTAPRECO"), 7) + u' ' + L(texto(v("OBS")), 7));
        });
}

QByteArray TextoListaPrecoIV(const db::RowSet &linhas, const CabecalhoListaPreco &cab)
{
    return imprimeTexto(
        linhas, cab.ordem, QStringLiteral("GRUPO_QUEBRA"),
        [](SaidaTexto &out, const QString &g) {
            out.linha(QByteArray());
            out.linha(kSO + toCp1252(g));
            out.linha(QByteArray());
            return 3;
        },
        [&](SaidaTexto &out, qsizetype, int pagina) {
            out.linha(kTracos);
            out.linha(cab.fantasia + QStringLiteral(" FONE : ") + cab.telefones);
            out.linha(linhaTitulo(cab.ordem, cab.hoje, pagina));
            out.linha(kTracos);
            QString h = L(QStringLiteral("Cod."), 5) + L(QStringLiteral("Descricao"), 50) + u' ' +
                        R(QStringLiteral("Unid"), 3) + u' ' + R(QStringLiteral("Pad.Enc."), 9);
            h += cab.imprimePE ? QStringLiteral(" ") + R(QStringLiteral("Est.PE."), 9)
                               : QStringLiteral(" ");
            for (const QString &a : cab.abreviacoes)
                h += R(a, 7) + u' ';
            out.linha(kSI + toCp1252(h) + kDC2);
        },
        [&](SaidaTexto &out, qsizetype r) {
            const auto v = [&](const char *c) { return linhas.value(r, QString::fromLatin1(c)); };
            if (v("PC_PRODUTO").isNull() || texto(v("PC_PRODUTO")).isEmpty()) {
                QString t = L(texto(v("CODIGO")), 5) + L(texto(v("PRODUTO")), 50) + u' ' +
                            R(texto(v("UNIDADE")), 3) + u' ' + R(texto(v("PE")), 9) + u' ';
                if (cab.imprimePE)
                    t += CampoNumero(v("ESTOQUE_PE"), 8, QStringLiteral("#,##0")) + u' ';
                t += CampoNumero(v("VR_LISTAPRECO1"), 7) + u' ';
                for (const char *c : {"VR_LISTAPRECO2", "VR_LISTAPRECO3", "VR_LISTAPRECO4"})
                    if (!v(c).isNull())
                        t += CampoNumero(v(c), 7) + u' ';
                out.linha(kSI + toCp1252(t) + kDC2);
                return;
            }
            const QString unid = R(texto(v("UNIDADE")), 3);
            const QString t = QString(6, u' ') + R(texto(v("COD_LSTPRC")), 5) +
                              QStringLiteral(" - ") + R(texto(v("NOME_LISTA")), 7) +
                              QStringLiteral(" Qtd. Min. ") + CampoNumero(v("PC_QTD_MIN"), 7) +
                              u' ' + unid + QStringLiteral(" Vlr. Min. ") +
                              CampoNumero(v("PC_VR_VENDA_MIN"), 7) + QStringLiteral(" Qtd. Max. ") +
                              CampoNumero(v("PC_QTD_MAX"), 7) + u' ' + unid +
                              QStringLiteral(" Vlr. Max. ") + CampoNumero(v("PC_VLR_VENDA"), 7);
            out.linha(kSI + kDuploOn + toCp1252(t) + kDuploOff);
        });
}

// --- Page reports.

report::Document RelatorioListaPrecoIII(const db::RowSet &linhas, const CabecalhoListaPreco &cab)
{
    const QList<Coluna> cols{{QStringLiteral("Código"), 0, 22},
                             {QStringLiteral("Descrição"), 23, 88},
                             {QStringLiteral("Unid"), 112, 10},
                             {QStringLiteral("Pad.Enc."), 123, 20},
                             {QStringLiteral("Vlr.Venda"), 144, 20, report::Align::Right},
                             {QStringLiteral("Obs."), 166, 28}};
    const QString vigencia = vigenciaPrimeira(linhas);
    Fluxo f([&](report::Canvas &c, int p) {
        return cabecalhoRelatorio(c, p, cab, cab.lista, vigencia, cols);
    });
    QString grupo;
    for (qsizetype r = 0; r < linhas.size(); ++r) {
        const auto v = [&](const char *c) { return linhas.value(r, QString::fromLatin1(c)); };
        if (r == 0 || texto(v("GRUPO")) != grupo) {
            grupo = texto(v("GRUPO"));
            linhaGrupo(f, grupo);
        }
        const bool negrito = texto(v("DESTAQUE")) == QLatin1String("S");
        const QString valores[] = {texto(v("COD_PROD_EXIBE")),
                                   cabe(texto(v("PRODUTO")), fonte(8, negrito), cols[1].largura),
                                   texto(v("UNIDADE")),
                                   texto(v("PE")),
                                   money(v("VR_LISTAPRECO")),
                                   texto(v("OBS"))};
        const double y = f.reserva(4.2);
        for (int c = 0; c < 6; ++c)
            f.canvas().text(kMargem + cols[c].x, y, valores[c], fonte(8, negrito), cols[c].align,
                            cols[c].largura, 4.2);
    }
    sumario(f, QStringLiteral("Total de Ítens "), linhas.size());
    return f.documento();
}

report::Document RelatorioListaPrecoIV(const db::RowSet &linhas, const CabecalhoListaPreco &cab)
{
    QList<Coluna> cols{{QStringLiteral("Código"), 0, 20},
                       {QStringLiteral("Descrição"), 21, 72},
                       {QStringLiteral("Unid"), 94, 9},
                       {QStringLiteral("Pad.Enc."), 104, 16}};
    double x = 121;
    if (cab.imprimePE) {
        cols.append({QStringLiteral("Est.PE."), x, 12, report::Align::Right});
        x += 13;
    }
    const double lPreco = (kLargura - x) / 4;
    for (int i = 0; i < 4; ++i)
        cols.append({i < cab.abreviacoes.size() ? cab.abreviacoes[i] : QString(), x + i * lPreco,
                     lPreco - 1, report::Align::Right});
    Fluxo f([&](report::Canvas &c, int p) {
        return cabecalhoRelatorio(c, p, cab, QString(), QString(), cols);
    });
    const bool ofertas = cab.ofertas && cab.destaque == DestacaOfertas;
    const bool produto = cab.ofertas && cab.destaque == DestacaProduto;
    const bool faixas = cab.ofertas && cab.destaque != DestacaColunas;
    QString grupo, exibe;
    bool primeira = true;
    for (qsizetype r = 0; r < linhas.size(); ++r) {
        const auto v = [&](const char *c) { return linhas.value(r, QString::fromLatin1(c)); };
        const bool novoGrupo = primeira || texto(v("GRUPO_QUEBRA")) != grupo;
        if (novoGrupo) {
            grupo = texto(v("GRUPO_QUEBRA"));
            linhaGrupo(f, grupo);
        }
        if (novoGrupo || texto(v("COD_PROD_EXIBE")) != exibe) {
            exibe = texto(v("COD_PROD_EXIBE"));
            const bool destaque = texto(v("DESTAQUE")) == QLatin1String("S");
            const bool neg = produto || (!ofertas && destaque);
            const bool negPreco = produto;
            const double y = f.reserva(4.2);
            QStringList valores{exibe, cabe(texto(v("PRODUTO")), fonte(8, neg), cols[1].largura),
                                texto(v("UNIDADE")), texto(v("PE"))};
            QList<bool> negritos{neg, neg, neg, neg};
            if (cab.imprimePE) {
                valores << CampoNumero(v("ESTOQUE_PE"), 12, QStringLiteral("#,##0")).trimmed();
                negritos << (cab.ofertas && !ofertas);
            }
            const char *precos[] = {"VR_LISTAPRECO1", "VR_LISTAPRECO2", "VR_LISTAPRECO3",
                                    "VR_LISTAPRECO4"};
            for (int i = 0; i < 4; ++i) {
                const QVariant p = v(precos[i]);
                // A column of no chosen list stays blank: "0,00" would read as a price.
                valores << (i < cab.abreviacoes.size() || !p.isNull() ? money(p) : QString());
                negritos << negPreco;
            }
            for (qsizetype c = 0; c < cols.size(); ++c)
                f.canvas().text(kMargem + cols[c].x, y, valores[c], fonte(8, negritos[c]),
                                cols[c].align, cols[c].largura, 4.2);
        }
        primeira = false;
        if (faixas && v("PC_QTD_MIN").toDouble() > 0) {
            const report::Font ff = fonte(7, ofertas);
            const QString unid = texto(v("UNIDADE"));
            const double y = f.reserva(3.8);
            auto &c = f.canvas();
            const double b = kMargem + 21;
            c.text(b, y, QStringLiteral("Lista"), ff, report::Align::Left, 8, 3.8);
            c.text(b + 8, y, texto(v("NOME_LISTA")), ff, report::Align::Left, 14, 3.8);
            c.text(b + 23, y, QStringLiteral("Qtd.Min."), ff, report::Align::Left, 12, 3.8);
            c.text(b + 35, y, formatFloat(QStringLiteral("#,###0.000"), v("PC_QTD_MIN").toDouble()),
                   ff, report::Align::Right, 16, 3.8);
            c.text(b + 52, y, unid, ff, report::Align::Left, 8, 3.8);
            c.text(b + 61, y, QStringLiteral("Qtd.Máx."), ff, report::Align::Left, 12, 3.8);
            c.text(b + 73, y, formatFloat(QStringLiteral("#,###0.000"), v("PC_QTD_MAX").toDouble()),
                   ff, report::Align::Right, 16, 3.8);
            c.text(b + 90, y, unid, ff, report::Align::Left, 8, 3.8);
            c.text(b + 99, y, QStringLiteral("Vlr.Venda"), ff, report::Align::Left, 13, 3.8);
            c.text(b + 112, y, money(v("PC_VLR_VENDA")), ff, report::Align::Right, 16, 3.8);
            c.text(b + 131, y, QStringLiteral("Vlr.Min."), ff, report::Align::Left, 12, 3.8);
            c.text(b + 143, y, money(v("PC_VR_VENDA_MIN")), ff, report::Align::Right, 16, 3.8);
        }
    }
    sumario(f,
            cab.imprimePE ? QStringLiteral("Total de Ítens ") : QStringLiteral("Total de Itens "),
            linhas.size());
    return f.documento();
}

report::Document RelatorioListaPrecoV(const db::RowSet &linhas, const CabecalhoListaPreco &cab)
{
    const QList<Coluna> cols{{QStringLiteral("Código"), 0, 22},
                             {QStringLiteral("Descrição"), 23, 90},
                             {QStringLiteral("Unid"), 114, 10},
                             {QStringLiteral("Pad.Enc."), 125, 20},
                             {QStringLiteral("Vlr. Max."), 146, 22, report::Align::Right},
                             {QStringLiteral("Vlr.Min."), 170, 24, report::Align::Right}};
    const QString vigencia = vigenciaPrimeira(linhas);
    Fluxo f([&](report::Canvas &c, int p) {
        return cabecalhoRelatorio(c, p, cab, cab.lista, vigencia, cols);
    });
    QString grupo, exibe;
    bool faixas = false;
    for (qsizetype r = 0; r < linhas.size(); ++r) {
        const auto v = [&](const char *c) { return linhas.value(r, QString::fromLatin1(c)); };
        const bool novoGrupo = r == 0 || texto(v("GRUPO")) != grupo;
        if (novoGrupo) {
            grupo = texto(v("GRUPO"));
            linhaGrupo(f, grupo);
        }
        if (novoGrupo || texto(v("COD_PROD_EXIBE")) != exibe) {
            exibe = texto(v("COD_PROD_EXIBE"));
            faixas = !v("PC_PRODUTO").isNull() && !texto(v("PC_PRODUTO")).isEmpty();
            const bool neg = texto(v("DESTAQUE")) == QLatin1String("S");
            const QString valores[] = {exibe,
                                       cabe(texto(v("PRODUTO")), fonte(8, neg), cols[1].largura),
                                       texto(v("UNIDADE")),
                                       texto(v("PE")),
                                       money(v("VR_LISTAPRECO")),
                                       money(v("VR_LISTAPRECO_MIN"))};
            const double y = f.reserva(4.2);
            for (int c = 0; c < 6; ++c)
                f.canvas().text(kMargem + cols[c].x, y, valores[c], fonte(8, neg), cols[c].align,
                                cols[c].largura, 4.2);
        }
        if (faixas) {
            const report::Font ff = fonte(7);
            const QString unid = texto(v("UNIDADE"));
            const double y = f.reserva(3.8);
            auto &c = f.canvas();
            const double b = kMargem + 23;
            c.text(b, y, QStringLiteral("Min."), ff, report::Align::Left, 8, 3.8);
            c.text(b + 8, y, formatFloat(QStringLiteral("#,###0.000"), v("PC_QTD_MIN").toDouble()),
                   ff, report::Align::Right, 16, 3.8);
            c.text(b + 25, y, unid, ff, report::Align::Left, 8, 3.8);
            c.text(b + 36, y, QStringLiteral("Máx."), ff, report::Align::Left, 8, 3.8);
            c.text(b + 44, y, formatFloat(QStringLiteral("#,###0.000"), v("PC_QTD_MAX").toDouble()),
                   ff, report::Align::Right, 16, 3.8);
            c.text(b + 61, y, unid, ff, report::Align::Left, 8, 3.8);
            c.text(kMargem + 146, y, money(v("PC_VLR_VENDA")), ff, report::Align::Right, 22, 3.8);
            c.text(kMargem + 170, y, money(v("PC_VR_VENDA_MIN")), ff, report::Align::Right, 24,
                   3.8);
        }
    }
    sumario(f, QStringLiteral("Total de Ítens "), linhas.size());
    return f.documento();
}

report::Document RelatorioListaPrecoVI(const db::RowSet &linhas, const CabecalhoListaPreco &cab,
                                       const QString &ordenacao)
{
    const double xPreco = 100;
    const double lPreco = (kLargura - xPreco) / 4;
    Fluxo f([&](report::Canvas &c, int pagina) {
        const double x = kMargem;
        double y = kMargem;
        c.text(x, y, QStringLiteral("Lista de Preços VI"), fonte(13, true), report::Align::Left,
               120, 6);
        c.text(x + kLargura - 40, y, QStringLiteral("Página: ") + QString::number(pagina), fonte(8),
               report::Align::Right, 40, 4);
        y += 7;
        c.text(x, y, QStringLiteral("Ordenação:"), fonte(8, true), report::Align::Left, 18, 4);
        c.text(x + 18, y, ordenacao, fonte(8), report::Align::Left, 60, 4);
        c.text(x + 82, y, QStringLiteral("Filial:"), fonte(8, true), report::Align::Left, 12, 4);
        c.text(x + 94, y, cab.filial, fonte(8), report::Align::Left, kLargura - 94, 4);
        y += 5;
        c.line(x, y, x + kLargura, y);
        y += 0.8;
        c.text(x, y, QStringLiteral("Produto"), fonte(8, true), report::Align::Left, 90, 4);
        for (int i = 0; i < 4; ++i)
            c.text(x + xPreco + i * lPreco, y,
                   i < cab.abreviacoes.size() ? cab.abreviacoes[i] : QString(), fonte(8, true),
                   report::Align::Right, lPreco - 1, 4);
        y += 4.5;
        c.line(x, y, x + kLargura, y);
        return y + 1;
    });
    const QString mascara = QStringLiteral("#,0.00;-#,0.00");
    const auto preco = [&](const QVariant &p) {
        return p.isNull() ? QString() : formatFloat(mascara, ArredondaValor(p.toDouble(), 2));
    };
    QString grupo;
    for (qsizetype r = 0; r < linhas.size(); ++r) {
        const auto v = [&](const char *c) { return linhas.value(r, QString::fromLatin1(c)); };
        if (r == 0 || texto(v("GRUPO")) != grupo) {
            grupo = texto(v("GRUPO"));
            linhaGrupo(f, grupo);
        }
        const QString obs = texto(v("OBS_PROD"));
        const double altura = obs.isEmpty() ? 8.0 : 11.4;
        const double y = f.reserva(altura);
        auto &c = f.canvas();
        c.text(kMargem, y, texto(v("COD_PROD_EXIBE")), fonte(8), report::Align::Left, 18, 4);
        c.text(kMargem + 19, y, cabe(texto(v("PRODUTO")), fonte(8), xPreco - 20), fonte(8),
               report::Align::Left, xPreco - 20, 4);
        const char *listas[] = {"VR_LISTAPRECO1", "VR_LISTAPRECO2", "VR_LISTAPRECO3",
                                "VR_LISTAPRECO4"};
        const char *promos[] = {"PC_VLR_VENDA_PCQ_1", "PC_VLR_VENDA_PCQ_2", "PC_VLR_VENDA_PCQ_3",
                                "PC_VLR_VENDA_PCQ_4"};
        c.text(kMargem + 19, y + 3.8, QStringLiteral("Promoção por quantidade"), fonte(7),
               report::Align::Left, xPreco - 20, 3.6);
        for (int i = 0; i < 4; ++i) {
            c.text(kMargem + xPreco + i * lPreco, y, preco(v(listas[i])), fonte(8),
                   report::Align::Right, lPreco - 1, 4);
            c.text(kMargem + xPreco + i * lPreco, y + 3.8, preco(v(promos[i])), fonte(7),
                   report::Align::Right, lPreco - 1, 3.6);
        }
        if (!obs.isEmpty())
            c.text(kMargem + 19, y + 7.4, obs, fonte(7), report::Align::Left, kLargura - 19, 3.6);
    }
    sumario(f, QStringLiteral("Total de Registros: "), linhas.size());
    return f.documento();
}

// --- Window lists.

namespace {

// Register table, code and description column of an order; empty for the alphabetical one.
bool tabelaOrdem(int ordem, QString &tabela, QString &codigo)
{
    switch (ordem) {
    case OrdemClasses:
        tabela = QStringLiteral("CE_CLASSES");
        codigo = QStringLiteral("COD_CLASSES");
        return true;
    case OrdemSetores:
        tabela = QStringLiteral("CE_LOCAL");
        codigo = QStringLiteral("COD_LOCAL");
        return true;
    case OrdemFabricantes:
        tabela = QStringLiteral("CE_FABRICANTE");
        codigo = QStringLiteral("COD_FABRIC");
        return true;
    default:
        return false;
    }
}

} // namespace

QStringList ItensOrdemListaPreco(db::Database &db, int empresa, int ordem)
{
    QString tabela, codigo;
    QStringList out;
    if (!tabelaOrdem(ordem, tabela, codigo))
        return out;
    // Table names come from this file only.
    QSqlQuery q = db.exec(QStringLiteral("SELECT DESCRICAO FROM ") + tabela +
                              QStringLiteral(" WHERE COD_EMP = ? ORDER BY DESCRICAO") +
                              db::textCollationClause(db.engine()),
                          {empresa});
    while (q.next())
        out << texto(q.value(0));
    return out;
}

QString CodigosItensOrdemListaPreco(db::Database &db, int empresa, int ordem,
                                    const QStringList &descricoes)
{
    QString tabela, codigo;
    if (descricoes.isEmpty() || !tabelaOrdem(ordem, tabela, codigo))
        return kTodos;
    QStringList codigos;
    for (const QString &d : descricoes) {
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT ") + codigo + QStringLiteral(" FROM ") + tabela +
                        QStringLiteral(" WHERE COD_EMP = ? AND DESCRICAO = ? ORDER BY ") + codigo,
                    {empresa, d});
        if (q.next())
            codigos << QString::number(q.value(0).toInt());
    }
    return codigos.isEmpty() ? kTodos : codigos.join(QStringLiteral(", "));
}

} // namespace tarvo::pricing
