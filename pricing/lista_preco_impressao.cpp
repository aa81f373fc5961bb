#include "pricing/lista_preco_impressao.h"

#include "framework/core/errors.h"
#include "framework/core/fixed_width.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/text_collation.h"
#include "framework/report/band_report.h"
#include "pricing/routine_values.h"
#include "stock/routine_params.h"

#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace tarvo::pricing {

namespace {

using T = QMetaType::Type;

const QString kRegua(79, QLatin1Char('-'));
const QString kTotal = QString(24, QLatin1Char(' ')) + QStringLiteral("Total de Itens: ");
const QString kMascara = QStringLiteral("#,##0.00");
constexpr int kLinhasPagina = 62;

QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

QString data(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString dinheiro(const QVariant &v)
{
    return v.isNull() ? QString() : formatFloat(kMascara, ArredondaValor(v.toDouble(), 2));
}

QString codigo(const QVariant &v)
{
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

QString L(const QString &t, int largura)
{
    return CompletaEspacos(t, largura, QStringLiteral("D"));
}

QString R(const QString &t, int largura)
{
    return CompletaEspacos(t, largura, QStringLiteral("E"));
}

// What a value wider than its field takes from the description.
int excesso(const QString &t, int largura)
{
    return std::max<int>(0, static_cast<int>(t.size()) - largura);
}

// A field that never cuts its value.
QString inteiro(const QString &t, int largura, bool esquerda)
{
    const int l = std::max<int>(largura, static_cast<int>(t.size()));
    return esquerda ? L(t, l) : R(t, l);
}

QString pe(const QVariant &unidade, const QVariant &qtd)
{
    const QString u = texto(unidade);
    if (u.isEmpty() || qtd.isNull() || texto(qtd).isEmpty())
        return QString();
    return u + u' ' + formatFloat(QStringLiteral("0.##"), qtd.toDouble());
}

// Appends PE from PE_UNID and PE_QTD.
void acrescentaPE(db::RowSet &rows)
{
    const qsizetype u = rows.columnIndex(QStringLiteral("PE_UNID"));
    const qsizetype q = rows.columnIndex(QStringLiteral("PE_QTD"));
    rows.columns << QStringLiteral("PE");
    for (QVariantList &r : rows.rows)
        r << pe(u < 0 ? QVariant() : r.value(u), q < 0 ? QVariant() : r.value(q));
}

struct TabelaGrupo {
    QString tabela, codigo, coluna; // the group table, its code, the product's column
};

TabelaGrupo tabelaGrupo(GrupoProduto g)
{
    switch (g) {
    case GrupoProduto::Classe:
        return {QStringLiteral("CE_CLASSES"), QStringLiteral("COD_CLASSES"),
                QStringLiteral("CLASSE")};
    case GrupoProduto::Local:
        return {QStringLiteral("CE_LOCAL"), QStringLiteral("COD_LOCAL"),
                QStringLiteral("LOCALIZA")};
    case GrupoProduto::Setor:
        return {QStringLiteral("CE_SETORESTOQUE"), QStringLiteral("COD_SET"),
                QStringLiteral("COD_SET")};
    case GrupoProduto::Fabricante:
        return {QStringLiteral("CE_FABRICANTE"), QStringLiteral("COD_FABRIC"),
                QStringLiteral("FABRICANTE")};
    case GrupoProduto::Nenhum:
        break;
    }
    return {};
}

// " AND <balance> > 0" of the branch, or of the company total without one.
QString filtroSaldo(int filial, QVariantList &params)
{
    if (filial <= 0)
        return QStringLiteral(" AND P.ESTOQUE > 0");
    params << filial;
    return QStringLiteral(" AND EXISTS (SELECT 1 FROM CE_ESTOQUEFILIAL E WHERE E.COD_EMP = "
                          "P.COD_EMP AND E.COD_FIL = ? AND E.COD_PROD = P.COD_PROD AND "
                          "E.ESTOQUE > 0)");
}

// The 79-column title: prefix, date and the page number filling the rest.
QString linhaTitulo(const QString &prefixo, const QDate &hoje, int pagina)
{
    const int resto = 79 - static_cast<int>(prefixo.size()) - 10;
    return prefixo + data(hoje) + R(QStringLiteral("Pagina: ") + QString::number(pagina), resto);
}

// The page and group rules of both text prints.
template <typename Cabecalho, typename Grupo, typename Linha>
report::TextPrint imprimeTexto(qsizetype n, int linhasCabecalho, Cabecalho cabecalho, Grupo grupoDe,
                               Linha linha)
{
    report::TextPrint out;
    out.setFormFeed(false);
    int linhas = kLinhasPagina + 1;
    int pagina = 0;
    QString grupo;
    for (qsizetype r = 0; r < n; ++r) {
        if (linhas > kLinhasPagina) {
            if (pagina > 0) {
                out.code(report::escp::formFeed);
                out.line();
            }
            cabecalho(out, ++pagina);
            linhas = linhasCabecalho;
        }
        const std::optional<QString> g = grupoDe(r);
        if (g && (r == 0 || *g != grupo)) {
            grupo = *g;
            out.line(grupo);
            ++linhas;
        }
        out.line(linha(r));
        ++linhas;
    }
    out.line(kTotal + QString::number(n));
    out.code(report::escp::formFeed);
    out.line();
    return out;
}

// --- Page reports.

report::Font courier(bool negrito = false)
{
    report::Font f;
    f.family = QStringLiteral("Courier New");
    f.pointSize = 9;
    f.bold = negrito;
    return f;
}

struct Coluna {
    QString titulo, campo;
    double x, largura;
    report::Align align;
    QString mascara;
};

// Page header of both lists: rule, branch, trade name, title, subtitle lines, date, page and
// the column captions over a rule.
void cabecalhoPagina(report::Band &b, const QString &filial, const QString &fantasia,
                     const QString &titulo, const QStringList &subtitulos, const QDate &hoje,
                     const QList<Coluna> &cols)
{
    const double w = 190;
    const double h = 4;
    b.line(0, 0, w, 0);
    b.text(0, 1, filial, courier(), report::Align::Left, 140);
    b.text(150, 1, QStringLiteral("Data:"), courier(true), report::Align::Left, 14);
    b.text(164, 1, data(hoje), courier(), report::Align::Right, 26);
    b.text(0, 1 + h, fantasia, courier(true), report::Align::Left, 140);
    b.text(150, 1 + h, QStringLiteral("Página:"), courier(true), report::Align::Left, 16);
    b.pageNumber(166, 1 + h, 24, QStringLiteral("%1"), report::Align::Right, courier());
    b.text(0, 1 + 2 * h, titulo, courier(true), report::Align::Center, w);
    double y = 1 + 3 * h;
    for (const QString &s : subtitulos) {
        b.text(0, y, s, courier(), report::Align::Center, w);
        y += h;
    }
    y += 1;
    for (const Coluna &c : cols)
        b.text(c.x, y, c.titulo, courier(true), c.align, c.largura);
    y += h;
    b.line(0, y, w, y);
    b.height(y + 1);
}

report::Row linhaRelatorio(const db::RowSet &rows, qsizetype r, const QStringList &campos)
{
    report::Row row;
    for (const QString &c : campos)
        row.insert(c, rows.value(r, c));
    return row;
}

} // namespace

GrupoProduto GrupoDaOrdemI(int ordem)
{
    switch (ordem) {
    case LstClasses:
        return GrupoProduto::Classe;
    case LstStBalanca:
        return GrupoProduto::Local;
    case LstStEstoque:
        return GrupoProduto::Setor;
    case LstFabricante:
        return GrupoProduto::Fabricante;
    default:
        return GrupoProduto::Nenhum;
    }
}

GrupoProduto GrupoDaOrdemII(int tipo)
{
    switch (tipo) {
    case 2:
        return GrupoProduto::Classe;
    case 3:
        return GrupoProduto::Local;
    case 4:
        return GrupoProduto::Fabricante;
    default:
        return GrupoProduto::Nenhum;
    }
}

QList<QPair<int, QString>> GruposListaPreco(db::Database &db, int empresa, GrupoProduto grupo)
{
    QList<QPair<int, QString>> out;
    const TabelaGrupo t = tabelaGrupo(grupo);
    if (t.tabela.isEmpty())
        return out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1, DESCRICAO FROM %2 WHERE COD_EMP = ? "
                                         "ORDER BY DESCRICAO%3, %1")
                              .arg(t.codigo, t.tabela, db::textCollationClause(db.engine())),
                          {empresa});
    while (q.next())
        out.append({q.value(0).toInt(), texto(q.value(1))});
    return out;
}

// --- List I rows.

db::RowSet LinhasListaPrecoI(db::Database &db, const FiltroListaPrecoI &f)
{
    const GrupoProduto grupo = GrupoDaOrdemI(f.ordem);
    const TabelaGrupo t = tabelaGrupo(grupo);
    const bool porClasse =
        f.ordem == LstAlfabetica || f.ordem == LstClasses || f.ordem == LstFabricante;
    QVariantList params;
    QString sql = QStringLiteral("SELECT P.*, FN_CODIGO_PRODUTO(P.COD_EMP, P.COD_PROD) AS "
                                 "COD_PROD_EXIBE, M.DESCRICAO AS DESC_MC");
    // The class ordering reads its groups from the class join itself.
    const QString g = grupo == GrupoProduto::Classe ? QStringLiteral("C") : QStringLiteral("G");
    if (grupo != GrupoProduto::Nenhum)
        sql += QStringLiteral(", %1.DESCRICAO AS DESC_CLASSE").arg(g);
    sql += QStringLiteral(" FROM CE_PRODUTOS P LEFT JOIN CE_MARCAS M ON M.COD_EMP = P.COD_EMP "
                          "AND M.COD_MARCAS = P.MARCA");
    if (porClasse)
        sql += QStringLiteral(" JOIN CE_CLASSES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLASSES = "
                              "P.CLASSE");
    if (grupo != GrupoProduto::Nenhum && grupo != GrupoProduto::Classe)
        sql += QStringLiteral(" JOIN %1 G ON G.COD_EMP = P.COD_EMP AND G.%2 = P.%3")
                   .arg(t.tabela, t.codigo, t.coluna);
    if (f.filial > 0) {
        sql += QStringLiteral(" LEFT JOIN CE_PRODUTOS_FILIAL PF ON PF.COD_EMP = P.COD_EMP AND "
                              "PF.COD_FIL = ? AND PF.COD_PROD = P.COD_PROD");
        params << f.filial;
    }
    sql += QStringLiteral(" WHERE P.COD_EMP = ?");
    params << f.empresa;
    sql += f.filial > 0 ? QStringLiteral(" AND (CASE WHEN PF.COD_PROD IS NULL THEN P.INC_ICM "
                                         "ELSE PF.SITUACAO END) = 'S'")
                        : QStringLiteral(" AND P.INC_ICM = 'S'");
    if (porClasse)
        sql += QStringLiteral(" AND C.IMP_LISTA = 'S'");
    if (grupo != GrupoProduto::Nenhum)
        sql += stock::FiltroCodigos(QStringLiteral("P.") + t.coluna, f.grupos, params);
    if (f.saldoPositivo)
        sql += filtroSaldo(f.filial, params);
    sql += grupo == GrupoProduto::Nenhum
               ? QStringLiteral(" ORDER BY P.DESCRICAO") + db::textCollationClause(db.engine()) +
                     QStringLiteral(", P.COD_PROD")
               : QStringLiteral(" ORDER BY %1.DESCRICAO%2, P.DESCRICAO%2, P.COD_PROD")
                     .arg(g, db::textCollationClause(db.engine()));
    QSqlQuery q = db.exec(sql, params);
    db::RowSet rows = db::RowSet::fromQuery(q);
    acrescentaPE(rows);
    return rows;
}

db::RowSet LinhasAlterados(db::Database &db, int empresa, const QDate &inicio, const QDate &fim)
{
    // Whole days: from the first day's start to before the day after the last.
    const QVariant de = QDateTime(inicio, QTime(0, 0));
    const QVariant ate = QDateTime(fim.addDays(1), QTime(0, 0));
    QSqlQuery q = db.exec(
        QStringLiteral(
            "SELECT * FROM (SELECT P.COD_PROD, FN_CODIGO_PRODUTO(P.COD_EMP, P.COD_PROD) AS "
            "COD_PROD_EXIBE, P.DESCRICAO, P.UNID, P.VR_VENDA, M.DESCRICAO AS DESC_MC, P.PE_UNID, "
            "P.PE_QTD, (SELECT MAX(H.HAPDAT) FROM HISALTPRECOPRODUTO H WHERE H.EMPCOD = "
            "P.COD_EMP AND H.PROCOD = P.COD_PROD AND H.HAPDAT >= ? AND H.HAPDAT < ?) AS HAPDAT "
            "FROM CE_PRODUTOS P JOIN CE_CLASSES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLASSES = "
            "P.CLASSE LEFT JOIN CE_MARCAS M ON M.COD_EMP = P.COD_EMP AND M.COD_MARCAS = P.MARCA "
            "WHERE P.COD_EMP = ? AND P.INC_ICM = 'S' AND C.IMP_LISTA = 'S') A "
            "WHERE A.HAPDAT IS NOT NULL ORDER BY A.DESCRICAO") +
            db::textCollationClause(db.engine()) + QStringLiteral(", A.COD_PROD"),
        {de, ate, empresa});
    db::RowSet rows = db::RowSet::fromQuery(q);
    acrescentaPE(rows);
    return rows;
}

db::RowSet LinhasInativos(db::Database &db, int empresa, const QDate &inicio, const QDate &fim)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT P.*, FN_CODIGO_PRODUTO(P.COD_EMP, P.COD_PROD) AS COD_PROD_EXIBE, "
                       "M.DESCRICAO AS DESC_MC, C.IMP_LISTA FROM CE_PRODUTOS P "
                       "LEFT JOIN CE_MARCAS M ON M.COD_EMP = P.COD_EMP AND M.COD_MARCAS = "
                       "P.MARCA LEFT JOIN CE_CLASSES C ON C.COD_EMP = P.COD_EMP AND "
                       "C.COD_CLASSES = P.CLASSE WHERE P.COD_EMP = ? AND P.INC_ICM = 'N' AND "
                       "P.DT_DESATIVACAO >= ? AND P.DT_DESATIVACAO < ? "
                       "ORDER BY P.DESCRICAO") +
            db::textCollationClause(db.engine()) + QStringLiteral(", P.COD_PROD"),
        {empresa, QDateTime(inicio, QTime(0, 0)), QDateTime(fim.addDays(1), QTime(0, 0))});
    db::RowSet rows = db::RowSet::fromQuery(q);
    acrescentaPE(rows);
    return rows;
}

// --- List I prints.

report::TextPrint TextoListaPrecoI(const db::RowSet &linhas, const CabecalhoListaPrecoI &cab)
{
    const bool periodo = cab.pagina != PaginaTodos;
    const bool inativos = cab.pagina == PaginaInativos;
    QString prefixo = QStringLiteral("Lista de Precos - ");
    if (cab.ordem == LstClasses)
        prefixo = QStringLiteral("Lista de Precos por Classe - ");
    else if (cab.ordem == LstStBalanca)
        prefixo = QStringLiteral("Lista de Precos por Setores - ");
    else if (cab.ordem == LstFabricante)
        prefixo = QStringLiteral("Lista de Precos por Fabricantes - ");
    else if (cab.ordem == LstAlfabetica && inativos)
        prefixo = QStringLiteral("Lista de Produtos Desativados - ");
    const bool comGrupo =
        cab.pagina == PaginaTodos &&
        (cab.ordem == LstClasses || cab.ordem == LstStBalanca || cab.ordem == LstFabricante);
    QString colunas = L(QStringLiteral("Cod."), 6) + QStringLiteral("  ") +
                      L(QStringLiteral("Descricao"), 43) + u' ' + R(QStringLiteral("Unid"), 4) +
                      u' ' + R(QStringLiteral("Pad.Enc."), 15);
    if (!inativos)
        colunas += u' ' + R(QStringLiteral("Venda"), 7);
    return imprimeTexto(
        linhas.size(), periodo ? 8 : 7,
        [&](report::TextPrint &out, int pagina) {
            out.line(kRegua);
            out.line(linhaTitulo(prefixo, cab.hoje, pagina));
            if (periodo)
                out.line(QStringLiteral("Periodo de : ") + cab.inicio + QStringLiteral(" até ") +
                         cab.fim);
            out.line(kRegua);
            out.line(colunas);
        },
        [&](qsizetype r) -> std::optional<QString> {
            if (!comGrupo)
                return std::nullopt;
            return texto(linhas.value(r, QStringLiteral("DESC_CLASSE")));
        },
        [&](qsizetype r) {
            const auto v = [&](const char *c) { return linhas.value(r, QString::fromLatin1(c)); };
            const QString cod = codigo(v("COD_PROD"));
            const QString preco = inativos ? QString() : dinheiro(v("VR_VENDA"));
            const int largura = std::max(0, 43 - excesso(cod, 6) - excesso(preco, 7));
            QString t = inteiro(cod, 6, true) + u' ' + L(texto(v("DESCRICAO")), largura) + u' ' +
                        R(texto(v("UNID")), 4);
            if (inativos)
                return t + R(texto(v("PE")), 15);
            return t + u' ' + R(texto(v("PE")), 15) + u' ' + inteiro(preco, 7, false);
        });
}

report::Document RelatorioListaPrecoI(const db::RowSet &linhas, const CabecalhoListaPrecoI &cab)
{
    const bool inativos = cab.pagina == PaginaInativos;
    QString titulo = QStringLiteral("Lista de Preços");
    if (inativos)
        titulo = QStringLiteral("Lista de Produtos Desativados");
    else if (cab.ordem == LstClasses)
        titulo = QStringLiteral("Lista de Preços por Classes");
    else if (cab.ordem == LstStBalanca)
        titulo = QStringLiteral("Lista de Preços por Setores");
    else if (cab.ordem == LstFabricante)
        titulo = QStringLiteral("Lista de Preços por Fabricante");
    const QString periodo = cab.pagina == PaginaTodos ? QString()
                                                      : QStringLiteral("Período: ") + cab.inicio +
                                                            QStringLiteral(" até ") + cab.fim;

    QList<Coluna> cols{
        {QStringLiteral("Código"),
         QStringLiteral("COD_PROD_EXIBE"),
         0,
         20,
         report::Align::Left,
         {}},
        {QStringLiteral("Descrição"),
         QStringLiteral("DESCRICAO"),
         20,
         119,
         report::Align::Left,
         {}},
        {QStringLiteral("Pad.Enc."), QStringLiteral("PE"), 139, 17, report::Align::Right, {}},
        {QStringLiteral("Unid"), QStringLiteral("UNID"), 156, 9.5, report::Align::Right, {}}};
    if (!inativos)
        cols.append({QStringLiteral("Venda"), QStringLiteral("VR_VENDA"), 165.5, 17.5,
                     report::Align::Right, kMascara});

    report::BandReport rep(report::PageSetup::a4().margins(10, 10, 10, 20));
    cabecalhoPagina(rep.pageHeader(), cab.filial, cab.fantasia, titulo,
                    periodo.isEmpty() ? QStringList{} : QStringList{periodo}, cab.hoje, cols);
    const bool grupos = cab.pagina == PaginaTodos && cab.ordem != LstAlfabetica;
    if (grupos) {
        rep.setGroup(QStringLiteral("DESC_CLASSE"));
        rep.groupHeader().height(5).field(0, 0.5, 190, QStringLiteral("DESC_CLASSE"), {},
                                          report::Align::Left, courier(true));
    }
    rep.detail().height(4);
    // Only a grouped list has its group's description.
    QStringList campos;
    if (grupos)
        campos << QStringLiteral("DESC_CLASSE");
    for (const Coluna &c : cols) {
        rep.detail().field(c.x, 0, c.largura, c.campo, c.mascara, c.align, courier());
        campos << c.campo;
    }
    rep.summary()
        .height(6)
        .line(0, 0.5, 190, 0.5)
        .text(0, 1.5, QStringLiteral("Total de Ítens ") + QString::number(linhas.size()),
              courier(true));
    report::ReportRun run(rep);
    for (qsizetype r = 0; r < linhas.size(); ++r) {
        report::Row row = linhaRelatorio(linhas, r, campos);
        if (grupos)
            row[QStringLiteral("DESC_CLASSE")] = texto(row.value(QStringLiteral("DESC_CLASSE")));
        // The display code, or the code itself when it has none.
        const QString exibe = texto(row.value(QStringLiteral("COD_PROD_EXIBE")));
        row[QStringLiteral("COD_PROD_EXIBE")] =
            exibe.isEmpty() ? codigo(linhas.value(r, QStringLiteral("COD_PROD"))) : exibe;
        if (!inativos && !row.value(QStringLiteral("VR_VENDA")).isNull())
            row[QStringLiteral("VR_VENDA")] =
                ArredondaValor(row.value(QStringLiteral("VR_VENDA")).toDouble(), 2);
        run.addRow(row);
    }
    return run.finish();
}

// --- List II.

void LeVigenciaListaPreco(db::Database &db, int empresa, const QString &lista,
                          CabecalhoListaPrecoII &cab)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT DT_VIGENCIA_INICIO, DT_VIGENCIA_FINAL, "
                                         "ABREVIACAO FROM VD_LISTAPRECO WHERE COD_EMP = ? AND "
                                         "COD_LSTPRC = ? AND ATIVO = 'S'"),
                          {empresa, lista});
    if (!q.next())
        return;
    cab.inicio = q.value(0).toDate();
    cab.fim = q.value(1).toDate();
    cab.abreviacao = texto(q.value(2));
}

report::TextPrint TextoListaPrecoII(const db::RowSet &linhas, const CabecalhoListaPrecoII &cab)
{
    QString prefixo = QStringLiteral("Lista de Precos - ");
    if (cab.tipo == 2)
        prefixo = QStringLiteral("Lista de Precos por Classe - ");
    else if (cab.tipo == 3)
        prefixo = QStringLiteral("Lista de Precos por Setores - ");
    else if (cab.tipo == 4)
        prefixo = QStringLiteral("Lista de Precos por Fabricantes - ");
    const QString colunas = L(QStringLiteral("Cod."), 5) + L(QStringLiteral("Descricao"), 44) +
                            u' ' + R(QStringLiteral("Unid"), 3) + u' ' +
                            R(QStringLiteral("Pad.Enc."), 9) + u' ' + R(cab.abreviacao, 7) + u' ' +
                            R(QStringLiteral("Padrao"), 7);
    return imprimeTexto(
        linhas.size(), 8,
        [&](report::TextPrint &out, int pagina) {
            out.line(kRegua);
            out.line(linhaTitulo(prefixo, cab.hoje, pagina));
            out.line(QStringLiteral("Vigencia: ") + data(cab.inicio) + QStringLiteral(" ate ") +
                     data(cab.fim));
            out.line(kRegua);
            out.line(colunas);
        },
        [&](qsizetype r) -> std::optional<QString> {
            if (cab.tipo == 1)
                return std::nullopt;
            return texto(linhas.value(r, QStringLiteral("GRUPO")));
        },
        [&](qsizetype r) {
            const auto v = [&](const char *c) { return linhas.value(r, QString::fromLatin1(c)); };
            const QString cod = codigo(v("CODIGO"));
            const QString lista = dinheiro(v("VR_LISTAPRECO"));
            const QString normal = dinheiro(v("VR_NORMAL"));
            const int largura =
                std::max(0, 44 - excesso(cod, 5) - excesso(lista, 7) - excesso(normal, 7));
            return inteiro(cod, 5, true) + L(texto(v("PRODUTO")), largura) + u' ' +
                   R(texto(v("UNIDADE")), 3) + u' ' + R(texto(v("PE")), 9) + u' ' +
                   inteiro(lista, 7, false) + u' ' + inteiro(normal, 7, false);
        });
}

report::Document RelatorioListaPrecoII(const db::RowSet &linhas, const CabecalhoListaPrecoII &cab)
{
    const QString titulos[] = {QStringLiteral("Lista de Preços"),
                               QStringLiteral("Lista de Preços por Classes"),
                               QStringLiteral("Lista de Preços por Setores"),
                               QStringLiteral("Lista de Preços por Fabricante")};
    const QString titulo = titulos[std::clamp(cab.tipo, 1, 4) - 1];
    const QList<Coluna> cols{
        {QStringLiteral("Código"), QStringLiteral("CODIGO"), 0, 15, report::Align::Left, {}},
        {QStringLiteral("Descrição"), QStringLiteral("PRODUTO"), 15, 104, report::Align::Left, {}},
        {QStringLiteral("Pad.Enc."), QStringLiteral("PE"), 119, 17, report::Align::Right, {}},
        {QStringLiteral("Unid"), QStringLiteral("UNIDADE"), 136, 10, report::Align::Right, {}},
        {cab.abreviacao, QStringLiteral("VR_LISTAPRECO"), 146, 22, report::Align::Right, kMascara},
        {QStringLiteral("Padrão"), QStringLiteral("VR_NORMAL"), 168, 22, report::Align::Right,
         kMascara}};
    report::BandReport rep(report::PageSetup::a4().margins(10, 10, 10, 10));
    cabecalhoPagina(rep.pageHeader(), cab.filial, cab.fantasia, titulo,
                    {cab.lista, QStringLiteral("Vigência: ") + data(cab.inicio) +
                                    QStringLiteral(" até ") + data(cab.fim)},
                    cab.hoje, cols);
    rep.setGroup(QStringLiteral("GRUPO"));
    rep.groupHeader().height(5).field(0, 0.5, 190, QStringLiteral("GRUPO"), {}, report::Align::Left,
                                      courier(true));
    // A highlighted row fills the bold copy of each field, any other the regular one.
    rep.detail().height(4);
    for (const Coluna &c : cols) {
        rep.detail().field(c.x, 0, c.largura, QStringLiteral("N_") + c.campo, c.mascara, c.align,
                           courier());
        rep.detail().field(c.x, 0, c.largura, QStringLiteral("B_") + c.campo, c.mascara, c.align,
                           courier(true));
    }
    rep.summary()
        .height(6)
        .line(0, 0.5, 190, 0.5)
        .text(0, 1.5, QStringLiteral("Total de Ítens ") + QString::number(linhas.size()),
              courier(true));
    report::ReportRun run(rep);
    for (qsizetype r = 0; r < linhas.size(); ++r) {
        const bool negrito = texto(linhas.value(r, QStringLiteral("DESTAQUE"))) == u"S";
        report::Row row;
        row.insert(QStringLiteral("GRUPO"), texto(linhas.value(r, QStringLiteral("GRUPO"))));
        for (const Coluna &c : cols) {
            QVariant v = linhas.value(r, c.campo);
            if (!c.mascara.isEmpty() && !v.isNull())
                v = ArredondaValor(v.toDouble(), 2);
            else if (c.mascara.isEmpty())
                v = texto(v);
            row.insert((negrito ? QStringLiteral("B_") : QStringLiteral("N_")) + c.campo, v);
        }
        run.addRow(row);
    }
    report::Document doc = run.finish();
    // The copy left unfilled on each row.
    for (report::Page &p : doc.pages)
        std::erase_if(p.elements, [](const report::Element &e) {
            return e.kind == report::ElementKind::Text && e.text.isEmpty();
        });
    return doc;
}

QByteArray Copias(const report::TextPrint &texto, int copias)
{
    return texto.bytes().repeated(std::max(1, copias));
}

// --- SP_ERP_LISTAPRECO2.

db::RowSet SP_ERP_LISTAPRECO2(db::Database &db, const SP_ERP_LISTAPRECO2_Args &args)
{
    const int empresa = args.EMPRESA;
    const int tipo = OpcaoRotina("@TIPO", args.TIPO, 1, 4);
    const QString lista = args.LISTAPRECO.trimmed();
    const bool saldo = FlagRotina("@SALDOPOSITIVO", args.SALDOPOSITIVO);
    const bool todos = FlagRotina("PTODOS_PROD", args.PTODOS_PROD);
    const QList<int> &grupos = args.ITENS;
    const int filial = args.PCOD_DIV;
    const TabelaGrupo t = tabelaGrupo(GrupoDaOrdemII(tipo));

    QVariantList params{lista};
    QString sql = QStringLiteral(
        "SELECT P.COD_PROD, FN_CODIGO_PRODUTO(P.COD_EMP, P.COD_PROD), P.DESCRICAO, P.UNID, "
        "P.PE_UNID, P.PE_QTD, I.VR_VENDA, P.VR_VENDA, I.DESTAQUE, I.COD_PROD");
    sql += t.tabela.isEmpty() ? QStringLiteral(", ''") : QStringLiteral(", G.DESCRICAO");
    sql += QStringLiteral(" FROM CE_PRODUTOS P LEFT JOIN VD_LISTAPRECO_ITEM I ON I.COD_EMP = "
                          "P.COD_EMP AND I.COD_LSTPRC = ? AND I.COD_PROD = P.COD_PROD AND "
                          "COALESCE(I.ATIVO, 'S') <> 'N'");
    if (!t.tabela.isEmpty())
        sql += QStringLiteral(" JOIN %1 G ON G.COD_EMP = P.COD_EMP AND G.%2 = P.%3")
                   .arg(t.tabela, t.codigo, t.coluna);
    sql += QStringLiteral(" WHERE P.COD_EMP = ? AND P.INC_ICM = 'S'");
    params << empresa;
    if (!todos)
        sql += QStringLiteral(" AND I.COD_PROD IS NOT NULL");
    if (!t.tabela.isEmpty())
        sql += stock::FiltroCodigos(QStringLiteral("P.") + t.coluna, grupos, params);
    if (saldo)
        sql += filtroSaldo(filial, params);
    sql += t.tabela.isEmpty()
               ? QStringLiteral(" ORDER BY P.DESCRICAO") + db::textCollationClause(db.engine()) +
                     QStringLiteral(", P.COD_PROD")
               : QStringLiteral(" ORDER BY G.DESCRICAO") + db::textCollationClause(db.engine()) +
                     QStringLiteral(", P.DESCRICAO") + db::textCollationClause(db.engine()) +
                     QStringLiteral(", P.COD_PROD");
    QSqlQuery q = db.exec(sql, params);

    db::RowSet rows;
    rows.columns = {QStringLiteral("CODIGO"),    QStringLiteral("COD_PROD_EXIBE"),
                    QStringLiteral("PRODUTO"),   QStringLiteral("UNIDADE"),
                    QStringLiteral("PE"),        QStringLiteral("VR_LISTAPRECO"),
                    QStringLiteral("VR_NORMAL"), QStringLiteral("GRUPO"),
                    QStringLiteral("DESTAQUE")};
    const auto duasCasas = [](const QVariant &v) {
        return v.isNull() ? QVariant() : QVariant(ArredondaValor(v.toDouble(), 2));
    };
    while (q.next()) {
        const bool item = !q.value(9).isNull();
        const QString destaque = texto(q.value(8));
        rows.rows.append({q.value(0).toInt(), texto(q.value(1)), texto(q.value(2)),
                          texto(q.value(3)), pe(q.value(4), q.value(5)),
                          item ? duasCasas(q.value(6)) : QVariant(), duasCasas(q.value(7)),
                          texto(q.value(10)),
                          item && destaque == u"S" ? QStringLiteral("S") : QStringLiteral("N")});
    }
    return rows;
}

} // namespace tarvo::pricing
