#include "pricing/precificacao_entradas.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/row_set.h"
#include "framework/db/server_clock.h"
#include "framework/db/text_collation.h"
#include "framework/db/transaction.h"
#include "framework/report/canvas.h"
#include "pricing/precificacao.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <tuple>

namespace tarvo::pricing {

namespace {

using db::Dataset;
using db::FieldType;

// The item keeps the product code as text; a code that is not a number names no product.
std::optional<int> codigoProduto(const QVariant &texto)
{
    bool ok = false;
    const int codigo = texto.toString().trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return codigo;
}

struct ItemSalvo {
    int lanc = 0;
    int item = 0;
    int produto = 0;
    double venda = 0;
};

// The company's saved items ('I') naming an existing product code, in entry and item order.
QList<ItemSalvo> itensSalvos(db::Database &db, int empresa)
{
    QList<ItemSalvo> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT LANC, ITEM, PRODUTO, VR_VENDA FROM CE_MOVIM_ITEM"
                                         " WHERE COD_EMP = ? AND FLAG = 'I' ORDER BY LANC, ITEM"),
                          {empresa});
    while (q.next()) {
        const auto cod = codigoProduto(q.value(2));
        if (!cod)
            continue;
        out.append({q.value(0).toInt(), q.value(1).toInt(), *cod,
                    ArredondaValor(q.value(3).toDouble(), 2)});
    }
    return out;
}

// The item's price into its product, then the product's margin into its children.
void aplicaPreco(db::Database &db, int empresa, const ItemSalvo &s)
{
    QSqlQuery p = db.exec(QStringLiteral("SELECT VR_COMPRA, LUCRO FROM CE_PRODUTOS WHERE"
                                         " COD_EMP = ? AND COD_PROD = ?"),
                          {empresa, s.produto});
    if (!p.next())
        return;
    const double compra = p.value(0).toDouble();
    const double lucro = MargemSobreCusto(s.venda, compra).value_or(p.value(1).toDouble());
    db.exec(QStringLiteral("UPDATE CE_PRODUTOS SET VR_VENDA = ?, LUCRO = ? WHERE COD_EMP = ? AND"
                           " COD_PROD = ?"),
            {s.venda, lucro, empresa, s.produto});

    QSqlQuery f = db.exec(QStringLiteral("SELECT COD_PROD, VR_COMPRA, LUCRO, VR_VENDA FROM"
                                         " CE_PRODUTOS WHERE COD_EMP = ? AND PROD_MESTRE = ? AND"
                                         " COD_PROD <> ?"),
                          {empresa, s.produto, s.produto});
    struct Filho {
        int cod;
        double venda;
        double lucro;
    };
    QList<Filho> filhos;
    while (f.next()) {
        const double custo = f.value(1).toDouble();
        const double margem = f.value(2).toDouble();
        // The child's own margin over the cost saved for it decides its price.
        const double venda = ArredondaValor(custo * (margem / 100 + 1), 2);
        filhos.append({f.value(0).toInt(), venda, MargemSobreCusto(venda, custo).value_or(margem)});
    }
    for (const Filho &c : filhos)
        db.exec(QStringLiteral("UPDATE CE_PRODUTOS SET VR_VENDA = ?, LUCRO = ? WHERE COD_EMP = ?"
                               " AND COD_PROD = ?"),
                {c.venda, c.lucro, empresa, c.cod});
}

// The other waiting items of the priced products, then the saved items, leave the pricing.
void fechaPrecificacao(db::Database &db, int empresa, const QString &usuario,
                       const QList<ItemSalvo> &salvos)
{
    const QDateTime agora = db::DataHoraServidor(db);
    QSet<int> produtos;
    for (const ItemSalvo &s : salvos)
        produtos.insert(s.produto);
    QList<QPair<int, int>> aguardando;
    QSqlQuery q = db.exec(QStringLiteral("SELECT LANC, ITEM, PRODUTO FROM CE_MOVIM_ITEM WHERE"
                                         " COD_EMP = ? AND FLAG = 'A'"),
                          {empresa});
    while (q.next()) {
        const auto cod = codigoProduto(q.value(2));
        if (cod && produtos.contains(*cod))
            aguardando.append({q.value(0).toInt(), q.value(1).toInt()});
    }
    for (const auto &[lanc, item] : aguardando)
        db.exec(QStringLiteral("UPDATE CE_MOVIM_ITEM SET FLAG = '', DT_PRECIFICACAO = ? WHERE"
                               " COD_EMP = ? AND LANC = ? AND ITEM = ?"),
                {agora, empresa, lanc, item});
    db.exec(QStringLiteral("UPDATE CE_MOVIM_ITEM SET FLAG = '', DT_PRECIFICACAO = ?,"
                           " USUARIO_PRECIFICACAO = ? WHERE COD_EMP = ? AND FLAG = 'I'"),
            {agora, usuario, empresa});
}

} // namespace

void AbreItensPrecificacaoEntradas(db::Database &db, Dataset &itens, int empresa, int casas,
                                   bool somenteCustosAlterados)
{
    // The list of the sibling pricing window, with this window's filter and per-product costs.
    ParametrosPrecificacao param = LeParametrosPrecificacao(db);
    param.custoPorFilial = false;
    param.consVrCompraIgual = somenteCustosAlterados;
    AbreItensPrecificacao(db, itens, empresa, param, casas);
}

void AbreProdutoEntrada(db::Database &db, Dataset &produto, int empresa, int codProd)
{
    ParametrosPrecificacao param;
    param.custoPorFilial = false;
    AbreProdutoPrecificacao(db, produto, empresa, codProd, 0, param);
}

double CustoDaEntrada(double custoComSt, double vrunit)
{
    return custoComSt > 0 ? custoComSt : vrunit;
}

std::optional<double> MargemSobreCusto(double venda, double compra)
{
    if (compra == 0)
        return std::nullopt;
    return ArredondaValor((venda / compra - 1) * 100, 2);
}

bool PrecoAlterado(double anterior, double novo)
{
    return ArredondaValor(anterior, 2) != ArredondaValor(novo, 2);
}

void RegistraCompraSemAlterarCusto(db::Database &db, int empresa, int lanc, int item, int produto,
                                   const QDate &dataEntrada)
{
    db::Transaction tx(db);
    QSqlQuery p = db.exec(QStringLiteral("SELECT VR_COMPRA, LUCRO, VR_VENDA FROM CE_PRODUTOS"
                                         " WHERE COD_EMP = ? AND COD_PROD = ?"),
                          {empresa, produto});
    if (p.next()) {
        const double lucro = MargemSobreCusto(p.value(2).toDouble(), p.value(0).toDouble())
                                 .value_or(p.value(1).toDouble());
        db.exec(QStringLiteral("UPDATE CE_PRODUTOS SET DT_COMPRA = ?, LUCRO = ? WHERE COD_EMP = ?"
                               " AND COD_PROD = ?"),
                {QDateTime(dataEntrada, QTime(0, 0)), lucro, empresa, produto});
    }
    db.exec(QStringLiteral("UPDATE CE_MOVIM_ITEM SET FLAG = '' WHERE COD_EMP = ? AND LANC = ? AND"
                           " ITEM = ?"),
            {empresa, lanc, item});
    tx.commit();
}

void GravaCustoEntrada(db::Database &db, int casasCusto, const GravacaoCustoEntrada &g)
{
    const double custo = ArredondaValor(g.custo, casasCusto);
    const double lucro = ArredondaValor(g.lucro, 2);
    const double venda = ArredondaValor(g.venda, 2);
    try {
        QString sql = QStringLiteral("UPDATE CE_PRODUTOS SET VR_COMPRA = ?, LUCRO = ?");
        QVariantList valores{custo, lucro};
        if (g.stPorFora) {
            sql += QStringLiteral(", VR_ST_CUSTO = ?");
            valores << ArredondaValor(g.valorSt, 2);
        }
        if (g.lanc != 0) {
            sql += QStringLiteral(", DT_COMPRA = ?");
            valores << QDateTime(g.dataEntrada, QTime(0, 0));
        }
        sql += QStringLiteral(" WHERE COD_EMP = ? AND COD_PROD = ?");
        valores << g.empresa << g.produto;
        db.exec(sql, valores);
    } catch (const std::exception &) {
        throw Error(QStringLiteral("Não atualizou dados da compra!"));
    }
    if (g.lanc == 0)
        return;
    try {
        if (PrecoAlterado(g.vendaAnterior, venda))
            db.exec(QStringLiteral("UPDATE CE_MOVIM_ITEM SET FLAG = 'I', VR_VENDA = ? WHERE"
                                   " COD_EMP = ? AND LANC = ? AND ITEM = ?"),
                    {venda, g.empresa, g.lanc, g.item});
        else
            db.exec(QStringLiteral("UPDATE CE_MOVIM_ITEM SET FLAG = '' WHERE COD_EMP = ? AND"
                                   " LANC = ? AND ITEM = ?"),
                    {g.empresa, g.lanc, g.item});
    } catch (const std::exception &) {
        throw Error(QStringLiteral("Item não mudou situação!"));
    }
}

bool ProdutoTemFilhos(db::Database &db, int empresa, int mestre)
{
    return !db.scalar(QStringLiteral("SELECT COD_PROD FROM CE_PRODUTOS WHERE COD_EMP = ? AND"
                                     " PROD_MESTRE = ? AND COD_PROD <> ? LIMIT 1"),
                      {empresa, mestre, mestre})
                .isNull();
}

void AbreFilhos(db::Database &db, Dataset &filhos, int empresa, int mestre, int casasCusto)
{
    filhos.Close();
    filhos.clearFields();
    filhos.clearFieldDefs();
    filhos.addFieldDef(QStringLiteral("VR"), FieldType::String, 12);
    filhos.addFieldDef(QStringLiteral("DT_COMPRA"), FieldType::DateTime);
    filhos.addFieldDef(QStringLiteral("DESCRICAO"), FieldType::String, 60);
    filhos.addFieldDef(QStringLiteral("ATUAL"), FieldType::Float);
    filhos.addFieldDef(QStringLiteral("QTD"), FieldType::Float);
    filhos.addFieldDef(QStringLiteral("PRODUTO"), FieldType::String, 25);
    filhos.addFieldDef(QStringLiteral("COD_EMP"), FieldType::Integer);
    filhos.CreateDataSet();
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_PROD, VR_COMPRA, DT_COMPRA, DESCRICAO,"
                                         " ESTOQUE FROM CE_PRODUTOS WHERE COD_EMP = ? AND"
                                         " PROD_MESTRE = ? AND COD_PROD <> ?"
                                         " ORDER BY DESCRICAO") +
                              db::textCollationClause(db.engine()) + QStringLiteral(", COD_PROD"),
                          {empresa, mestre, mestre});
    const auto set = [&](const char *nome, const QVariant &v) {
        filhos.FieldByName(QString::fromLatin1(nome)).SetValue(v);
    };
    while (q.next()) {
        filhos.Append();
        const int casas = std::clamp(casasCusto, 1, 4);
        set("VR", QString::number(ArredondaValor(q.value(1).toDouble(), casas), 'f', casas)
                      .rightJustified(12));
        set("DT_COMPRA", q.value(2).isNull() ? QVariant() : QVariant(db::toDateTime(q.value(2))));
        set("DESCRICAO", q.value(3));
        set("ATUAL", q.value(4));
        set("QTD", q.value(4));
        set("PRODUTO", q.value(0).toString());
        set("COD_EMP", empresa);
        filhos.Post();
    }
    filhos.First();
}

QList<LinhaRelatorioAlteracoes> LinhasRelatorioAlteracoes(db::Database &db, int empresa)
{
    struct Item {
        int produto;
        double cmv;
        double st;
    };
    QList<Item> itens;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT I.PRODUTO, I.QTD, I.VRUNIT, I.VR_LV_CONTABIL, I.VR_LV_ICMS, M.TIPO"
                       " FROM CE_MOVIM_ITEM I LEFT JOIN CE_MOVIM M ON M.COD_EMP = I.COD_EMP AND"
                       " M.LANC = I.LANC WHERE I.COD_EMP = ? AND I.FLAG = 'I'"
                       " ORDER BY I.LANC, I.ITEM"),
        {empresa});
    while (q.next()) {
        bool ok = false;
        const int produto = q.value(0).toString().trimmed().toInt(&ok);
        if (!ok)
            continue;
        const double qtd = q.value(1).toDouble();
        const double unit = q.value(2).toDouble();
        // A fiscal entry costs by its book values per unit; any other by its unit value.
        const bool fiscal = q.value(5).toString().trimmed() == QLatin1String("1") && qtd != 0;
        const double contabil = q.value(3).toDouble();
        itens.append({produto,
                      ArredondaValor(fiscal ? (contabil - q.value(4).toDouble()) / qtd : unit, 2),
                      fiscal ? contabil / qtd : unit});
    }
    if (itens.isEmpty())
        return {};

    QStringList marcas;
    QVariantList valores{empresa};
    QSet<int> vistos;
    for (const Item &i : itens)
        if (!vistos.contains(i.produto)) {
            vistos.insert(i.produto);
            marcas << QStringLiteral("?");
            valores << i.produto;
        }
    const QString lista = marcas.join(QLatin1Char(','));

    struct Produto {
        QString descricao;
        double compra;
        double venda;
        QString classe;
    };
    QHash<int, Produto> produtos;
    QSqlQuery p = db.exec(
        QStringLiteral("SELECT P.COD_PROD, P.DESCRICAO, P.VR_COMPRA, P.VR_VENDA, C.DESCRICAO"
                       " FROM CE_PRODUTOS P JOIN CE_CLASSES C ON C.COD_EMP = P.COD_EMP AND"
                       " C.COD_CLASSES = P.CLASSE WHERE P.COD_EMP = ? AND C.IMP_ETIQ = 'N'"
                       " AND P.COD_PROD IN (") +
            lista + QStringLiteral(")"),
        valores);
    while (p.next())
        produtos.insert(p.value(0).toInt(),
                        {p.value(1).toString().trimmed(), p.value(2).toDouble(),
                         p.value(3).toDouble(), p.value(4).toString().trimmed()});

    QHash<int, QList<LinhaRelatorioAlteracoes::Filho>> filhos;
    QSqlQuery c = db.exec(
        QStringLiteral("SELECT PROD_MESTRE, COD_PROD, DESCRICAO, VR_VENDA FROM CE_PRODUTOS"
                       " WHERE COD_EMP = ? AND PROD_MESTRE <> COD_PROD AND PROD_MESTRE IN (") +
            lista + QStringLiteral(") ORDER BY COD_PROD"),
        valores);
    while (c.next())
        filhos[c.value(0).toInt()].append(
            {c.value(1).toInt(), c.value(2).toString().trimmed(), c.value(3).toDouble()});

    QList<LinhaRelatorioAlteracoes> linhas;
    for (const Item &i : itens) {
        const auto it = produtos.constFind(i.produto);
        if (it == produtos.cend())
            continue;
        linhas.append({i.produto, it->descricao, it->venda, it->compra, i.cmv, i.st, it->classe,
                       filhos.value(i.produto)});
    }
    std::stable_sort(linhas.begin(), linhas.end(), [](const auto &a, const auto &b) {
        return std::tie(a.classe, a.descricao) < std::tie(b.classe, b.descricao);
    });
    return linhas;
}

report::Document MontaRelatorioAlteracoesEntradas(const QList<LinhaRelatorioAlteracoes> &linhas,
                                                  bool completo, const QDate &hoje)
{
    // Millimetres from the sheet's corner, as on the dot-matrix form it replaces.
    report::Canvas c(report::PageSetup::a4().margins(0, 0, 0, 0));
    const auto fonte = [](double pontos) {
        report::Font f;
        f.family = QStringLiteral("DejaVu Sans Mono");
        f.pointSize = pontos;
        return f;
    };
    const report::Font f10 = fonte(10);
    const auto direita = [&](double x, double y, const QString &t, double largura = 40) {
        c.text(x - largura, y - 4, t, f10, report::Align::Right, largura, 5);
    };
    const auto esquerda = [&](double x, double y, const QString &t) {
        c.text(x, y - 4, t, f10, report::Align::Left, 0, 5);
    };
    const auto valor = [](double v) { return formatFloat(QStringLiteral("###,##0.00"), v); };
    const QString titulo = (completo ? QStringLiteral("Alterações de Preços (Completa) - Data : ")
                                     : QStringLiteral("Alterações de Preços - Data : ")) +
                           hoje.toString(QStringLiteral("dd/MM/yyyy"));

    double y = 0;
    int linhasPagina = 0;
    const auto cabecalho = [&] {
        c.newPage();
        c.text(60, 5, titulo, fonte(14), report::Align::Left, 0, 7);
        c.text(130, 5, QStringLiteral("Pagina : ") + QString::number(c.pageNumber()), fonte(14),
               report::Align::Right, 70, 7);
        esquerda(20, 18, QStringLiteral("CODIGO"));
        esquerda(50, 18, QStringLiteral("DESCRICAO"));
        esquerda(140, 18, QStringLiteral("VR.VENDA"));
        if (completo) {
            esquerda(160, 18, QStringLiteral("Vr.Custo"));
            esquerda(175, 18, QStringLiteral("Vr.CMV"));
        }
        c.text(10, 19, QString(96, QLatin1Char('-')), fonte(9), report::Align::Left, 0, 4);
        y = 25;
        linhasPagina = 0;
    };
    // A new page after 64 class and item lines, or sooner when the sheet ends.
    const auto linha = [&](bool conta) {
        if (conta && (linhasPagina >= 64 || y + 5 > 287))
            cabecalho();
        else if (!conta && y + 5 > 287)
            cabecalho();
        y += 5;
        if (conta)
            ++linhasPagina;
    };

    cabecalho();
    int total = 0;
    QString classe;
    bool primeira = true;
    for (const LinhaRelatorioAlteracoes &l : linhas) {
        if (primeira || l.classe != classe) {
            primeira = false;
            classe = l.classe;
            linha(true);
            esquerda(10, y, l.classe);
        }
        linha(true);
        esquerda(20, y, QString::number(l.produto));
        esquerda(50, y, l.descricao.left(40));
        direita(155, y, valor(l.venda));
        if (completo) {
            direita(170, y, valor(l.compra));
            direita(185, y, valor(l.cmv));
        }
        ++total;
        for (const LinhaRelatorioAlteracoes::Filho &f : l.filhos) {
            linha(false);
            esquerda(20, y, QString::number(f.produto));
            esquerda(50, y, f.descricao);
            direita(175, y, valor(f.venda));
            ++total;
        }
    }
    if (y + 10 > 287)
        cabecalho();
    c.text(40, y + 10 - 6, QStringLiteral("Total de Registros ") + QString::number(total),
           fonte(14), report::Align::Left, 0, 7);
    return c.takeDocument();
}

ImpressaoPrecificacao RelatorioAlteracoesEntradas(db::Database &db, int empresa,
                                                  const EscolhasImpressaoPrecificacao &escolhas)
{
    ImpressaoPrecificacao out;
    try {
        const QList<LinhaRelatorioAlteracoes> linhas = LinhasRelatorioAlteracoes(db, empresa);
        if (!linhas.isEmpty())
            out.documentos.append(MontaRelatorioAlteracoesEntradas(
                linhas, escolhas.tipoImpressao == 1, db::DataHoraServidor(db).date()));
    } catch (const std::exception &e) {
        out = ImpressaoPrecificacao();
        out.mensagem =
            QStringLiteral("Houve um problema na impressão. Contate o suporte! ") + errorMessage(e);
    }
    return out;
}

ResultadoFinalizacaoEntradas
FinalizaPrecificacaoEntradas(db::Database &db, int empresa, const QString &usuario,
                             const EscolhasImpressaoPrecificacao &escolhas)
{
    ResultadoFinalizacaoEntradas r;
    try {
        db::Transaction tx(db);
        // Locks the saved items: a second workstation finishing at the same time waits here
        // and then finds nothing left to apply.
        db.exec(QStringLiteral("UPDATE CE_MOVIM_ITEM SET FLAG = 'I' WHERE COD_EMP = ? AND"
                               " FLAG = 'I'"),
                {empresa});
        const QList<ItemSalvo> salvos = itensSalvos(db, empresa);
        for (const ItemSalvo &s : salvos)
            aplicaPreco(db, empresa, s);
        // Laid out while the items are still flagged; shown only after the commit.
        EscolhasImpressaoPrecificacao semLista = escolhas;
        semLista.lista.clear();
        semLista.similares = false;
        r.etiquetas = EtiquetasPrecificacao(db, empresa, semLista);
        r.relatorio = RelatorioAlteracoesEntradas(db, empresa, semLista);
        fechaPrecificacao(db, empresa, usuario, salvos);
        tx.commit();
        r.concluida = true;
    } catch (const std::exception &e) {
        r = ResultadoFinalizacaoEntradas();
        r.mensagem = errorMessage(e);
    }
    return r;
}

} // namespace tarvo::pricing
