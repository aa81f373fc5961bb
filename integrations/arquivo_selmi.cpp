/*
 * Builds a pipe-separated export of a branch's orders, their items and the closing stock, and
 * keeps the four lists of movement types that choose the orders. A run goes from the parameters
 * row to the parsed lists, then to the orders, and ArquivoSelmi reads items and balances itself
 * and assembles the lines in memory. The position of a type's list (1 to 4) drives both the letter
 * on the order and the code on the item, so the order of the lists must stay the same everywhere.
 * ConfereArquivoSelmi has to pass first, because later steps use the parameters row without
 * testing that it exists.
 */
#include "integrations/arquivo_selmi.h"

#include "framework/core/decimal_text.h"
#include "framework/core/errors.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "stock/stock_balance_routines.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tarvo::integrations {

namespace {

using namespace Qt::StringLiterals;

// Order numbers bound in one IN list: 70 orders are read as 32, 32 and 6.
constexpr qsizetype kLote = 32;

// One placeholder per bound value, joined by the callers: 3 gives "?,?,?". Zero would leave "IN
// ()", which is not valid SQL, so both callers avoid running a statement for an empty list.
QStringList marcas(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << u"?"_s;
    return m;
}

// NULL and a column of blanks both come out as an empty string, so callers cannot tell them apart.
QString texto(const QSqlQuery &q, int c)
{
    return q.value(c).isNull() ? QString() : q.value(c).toString().trimmed();
}

// The list the order's type falls in first: 1 sale, 2 bonus, 3 sale return, 4 bonus return.
int operacao(const app::ListasTiposMovimento &l, int tipo)
{
    const QList<int> *listas[] = {&l.venda, &l.bonificacao, &l.devolucao, &l.transferencia};
    for (int i = 0; i < 4; ++i)
        if (listas[i]->contains(tipo))
            return i + 1;
    // In none of the lists: the order's TIPO_MOVTO is left empty and an item's OPERACAO would read
    // "00".
    return 0;
}

// Same order as the fields of ParametrosSelmi: LeParametrosSelmi fills the struct by position, so
// moving a name here would swap two lists without any error.
const QStringList kColunas = {u"TIPO_MOVTO_VENDA"_s, u"TIPO_MOVTO_BONIFICACAO"_s,
                              u"TIPO_MOVTO_DEVOL_VENDA"_s, u"TIPO_MOVTO_DEVOL_BONIF"_s};

} // namespace

bool ParametrosSelmi::incompleto() const
{
    return TIPO_MOVTO_VENDA.trimmed().isEmpty() || TIPO_MOVTO_BONIFICACAO.trimmed().isEmpty()
           || TIPO_MOVTO_DEVOL_VENDA.trimmed().isEmpty()
           || TIPO_MOVTO_DEVOL_BONIF.trimmed().isEmpty();
}

app::ListasTiposMovimento ParametrosSelmi::listas() const
{
    // The fourth list of the builder holds the bonus returns here.
    return app::MontaListasTiposMovimento(TIPO_MOVTO_VENDA, TIPO_MOVTO_BONIFICACAO,
                                          TIPO_MOVTO_DEVOL_VENDA, TIPO_MOVTO_DEVOL_BONIF);
}

// No value means that the company has no row; a row whose columns are NULL gives four empty lists
// instead. ConfereArquivoSelmi answers the two cases with different messages.
std::optional<ParametrosSelmi> LeParametrosSelmi(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(u"SELECT "_s + kColunas.join(u", "_s) +
                              u" FROM VD_PARAM_SELMI WHERE COD_EMP = ?"_s,
                          {empresa});
    if (!q.next())
        return std::nullopt;
    return ParametrosSelmi{texto(q, 0), texto(q, 1), texto(q, 2), texto(q, 3)};
}

ParametrosSelmi GaranteParametrosSelmi(db::Database &db, int empresa)
{
    if (auto p = LeParametrosSelmi(db, empresa))
        return *p;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // Counted again inside the transaction: the row may have appeared since the first read,
        // and a retry runs the whole block once more.
        if (db.scalar(u"SELECT COUNT(*) FROM VD_PARAM_SELMI WHERE COD_EMP = ?"_s, {empresa})
                .toInt() == 0)
            db.exec(u"INSERT INTO VD_PARAM_SELMI (COD_EMP) VALUES (?)"_s, {empresa});
        tx.commit();
    });
    // Dereferenced without a test because the block above either found the row or inserted it.
    return *LeParametrosSelmi(db, empresa);
}

void GravaParametrosSelmi(db::Database &db, int empresa, const ParametrosSelmi &p)
{
    const QString listas[] = {p.TIPO_MOVTO_VENDA, p.TIPO_MOVTO_BONIFICACAO,
                              p.TIPO_MOVTO_DEVOL_VENDA, p.TIPO_MOVTO_DEVOL_BONIF};
    // Parallel to the array above: the index ties each list to the name shown when it is refused.
    const char *nomes[] = {"Venda", "Bonificação", "Devolução de Venda",
                           "Devolução de Bonificação"};
    QVariantList v;
    for (int i = 0; i < 4; ++i) {
        // All four lists are checked before the transaction opens, so one bad list leaves the
        // stored row as it was.
        if (!app::ListaCodigosValida(listas[i]))
            throw Error(u"Tipos de Movimento para "_s + QString::fromUtf8(nomes[i]) +
                        u": informe os códigos separados por vírgula, ex: 1,4,6"_s);
        v << listas[i].trimmed();
    }
    // Bound last, since the WHERE placeholder comes after the four columns.
    v << empresa;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // An UPDATE creates nothing: the company's row must already exist, which
        // GaranteParametrosSelmi sees to.
        db.exec(u"UPDATE VD_PARAM_SELMI SET TIPO_MOVTO_VENDA = ?, TIPO_MOVTO_BONIFICACAO = ?,"
                " TIPO_MOVTO_DEVOL_VENDA = ?, TIPO_MOVTO_DEVOL_BONIF = ? WHERE COD_EMP = ?"_s,
                v);
        tx.commit();
    });
}

QList<PedidoSelmi> PRC_ERP_GERACAO_SELMI_NFS(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                             QDate PDT_INI, QDate PDT_FIM,
                                             const app::ListasTiposMovimento &listas)
{
    QList<PedidoSelmi> out;
    if (listas.todos.isEmpty())
        return out;
    // The end is the day after, compared with "<", so orders at any hour of the last day are
    // included: a period ending on the 30th takes everything before midnight of the 31st. The
    // values follow the order of the placeholders, with the types last.
    QVariantList v{PCOD_EMP, PDT_INI, PDT_FIM.addDays(1), PCOD_DIV};
    for (int t : listas.todos)
        v << t;
    // The LEFT JOINs keep an order whose customer or city is not found, with those fields empty.
    // The IS NULL test is needed because "<> 'C'" alone is not true for NULL and would drop orders
    // without a status.
    QSqlQuery q = db.exec(
        u"SELECT P.COD_PED, P.DATA, P.TIPO_MOVTO, C.CNPJ, C.IE, C.PESSOA_FJ, C.RAZAO_SOCIAL,"
        " C.NOME_FANTASIA, C.ENDERECO, C.NUMERO, C.COMPLEMENTO, C.BAIRRO, CI.DESCRICAO, C.UF,"
        " C.CEP, C.TELEFONES, C.CONTATO, C.COD_CLASS FROM PV_PEDIDO P"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
        " LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP AND CI.COD_CID = C.CIDADE"
        " WHERE P.COD_EMP = ? AND P.DATA >= ? AND P.DATA < ? AND P.COD_DIV = ?"
        " AND (P.SITUACAO IS NULL OR P.SITUACAO <> 'C') AND P.TIPO_MOVTO IN ("_s +
            marcas(listas.todos.size()).join(u',') + u") ORDER BY P.COD_PED"_s,
        v);
    // Indexed by the list's position less one: a type in the third list gives 'D'.
    const char *letras = "VBDE";
    while (q.next()) {
        PedidoSelmi p;
        p.DOC = q.value(0).toLongLong();
        p.DATA = q.value(1).toDateTime();
        p.tipo = q.value(2).toInt();
        const int op = operacao(listas, p.tipo);
        p.TIPO_MOVTO = op > 0 ? QString(QChar::fromLatin1(letras[op - 1])) : QString();
        p.CNPJ = texto(q, 3);
        p.IE = texto(q, 4);
        p.PESSOA_FJ = texto(q, 5);
        p.RAZAO_SOCIAL = texto(q, 6);
        p.NOME_FANTASIA = texto(q, 7);
        p.ENDERECO = texto(q, 8);
        p.NUMERO = texto(q, 9);
        p.COMPLEMENTO = texto(q, 10);
        p.BAIRRO = texto(q, 11);
        p.CIDADE = texto(q, 12);
        p.UF = texto(q, 13);
        p.CEP = texto(q, 14);
        QString fone = texto(q, 15);
        // Only digits count towards the length: "(11) 5555-0000" becomes 1155550000, split into
        // DDD 11 and 55550000. With fewer than 10 digits no area code is assumed and the whole
        // number stays in TELEFONE.
        fone.remove(QRegularExpression(u"[^0-9]"_s));
        if (fone.size() >= 10) {
            p.DDD = fone.left(2);
            fone = fone.mid(2);
        }
        p.TELEFONE = fone;
        p.CONTATO = texto(q, 16);
        p.CAT_SELMI = texto(q, 17);
        out << p;
    }
    return out;
}

QHash<qlonglong, QList<ItemSelmi>>
PRC_ERP_GERACAO_SELMI_ITENS(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                            const QList<PedidoSelmi> &pedidos,
                            const app::ListasTiposMovimento &listas)
{
    QHash<qlonglong, QList<ItemSelmi>> out;
    // The last batch takes whatever remains, and an empty list of orders runs no statement.
    for (qsizetype i = 0; i < pedidos.size(); i += kLote) {
        const QList<PedidoSelmi> parte = pedidos.mid(i, kLote);
        // The company is bound twice because the product join, which comes before the WHERE, has
        // its own placeholder.
        QVariantList v{PCOD_EMP, PCOD_EMP, PCOD_DIV};
        for (const PedidoSelmi &p : parte)
            v << p.DOC;
        // The plain joins drop items whose product is not registered or whose maker is not
        // enabled, while a missing seller only leaves the name empty. An order that loses all its
        // items gets no entry in the result.
        QSqlQuery q = db.exec(
            u"SELECT I.COD_PED, I.COD_PROD, I.QTD, I.VR_TOTAL, P.COD_VEND, V.NOME, P.TIPO_MOVTO,"
            " PR.COD_PROD FROM PV_PED_ITEM I JOIN PV_PEDIDO P ON P.COD_EMP = I.COD_EMP"
            " AND P.COD_PED = I.COD_PED LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP"
            " AND V.COD_VEND = P.COD_VEND JOIN CE_PRODUTOS PR ON PR.COD_EMP = ?"
            " AND PR.COD_PROD = CAST(I.COD_PROD AS INTEGER) JOIN CE_FABRICANTE F"
            " ON F.COD_EMP = PR.COD_EMP AND F.COD_FABRIC = PR.FABRICANTE AND F.HAB_INT_SELMI = 'S'"
            " WHERE I.COD_EMP = ? AND P.COD_DIV = ? AND (I.CANCELADO IS NULL OR I.CANCELADO <> 'S')"
            " AND I.COD_PED IN ("_s +
                marcas(parte.size()).join(u',') + u") ORDER BY I.COD_PED, I.ITEM"_s,
            v);
        while (q.next()) {
            ItemSelmi it;
            it.COD_PROD = texto(q, 1);
            it.QTD = q.value(2).toDouble();
            it.VR_TOTAL = q.value(3).toDouble();
            it.COD_VEND = q.value(4).toInt();
            it.NOME_VENDEDOR = texto(q, 5);
            it.OPERACAO = u"0%1"_s.arg(operacao(listas, q.value(6).toInt()));
            // The first item of an order creates its list; later ones are appended in the ORDER BY
            // sequence, so the items keep their order in the file.
            out[q.value(0).toLongLong()] << it;
        }
    }
    return out;
}

QList<SaldoSelmi> PRC_ERP_GERACAO_SELMI_ESTOQUE(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                                QDate PDATA)
{
    QSqlQuery q = db.exec(u"SELECT P.COD_PROD, P.PROCODBAR FROM CE_PRODUTOS P JOIN CE_FABRICANTE F"
                          " ON F.COD_EMP = P.COD_EMP AND F.COD_FABRIC = P.FABRICANTE"
                          " WHERE P.COD_EMP = ? AND F.HAB_INT_SELMI = 'S' ORDER BY P.COD_PROD"_s,
                          {PCOD_EMP});
    // Filled in step, so one index gives both the code used to look up the balance and the bar
    // code written to the file.
    QList<int> produtos;
    QList<QString> barras;
    while (q.next()) {
        produtos << q.value(0).toInt();
        barras << texto(q, 1);
    }
    const auto saldos = stock::SaldosMovimentacoesProdutos(db, PCOD_EMP, PCOD_DIV, produtos, PDATA);
    QList<SaldoSelmi> out;
    for (qsizetype i = 0; i < produtos.size(); ++i)
        out << SaldoSelmi{barras[i], saldos.value(produtos[i]).fisico};
    return out;
}

void ConfereArquivoSelmi(db::Database &db, const PedidoArquivoSelmi &pedido)
{
    // Needs no database, so it comes first; a period of a single day passes.
    if (pedido.fim < pedido.inicio)
        throw Error(u"Data inicial não pode ser maior que a data final!"_s);
    const auto par = LeParametrosSelmi(db, pedido.empresa);
    if (!par)
        throw Error(u"Não há parâmetros cadastrados! Impossível gerar o arquivo!"_s);
    // One filled list is enough here, unlike incompleto(), which reports any empty one.
    if (par->listas().todos.isEmpty())
        throw Error(u"Vincule ao menos um Tipo de Movimento aos parâmetros Selmi para gerar o"
                    " arquivo! Caminho: Comercial - Vendas - Integração FV - Selmi - Parâmetros"_s);
}

QString NomeArquivoSelmi(db::Database &db, const PedidoArquivoSelmi &pedido)
{
    const QString cnpj = db.scalar(u"SELECT CNPJ FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                                   {pedido.empresa, pedido.filial})
                             .toString();
    // With a 14-digit CNPJ stored without punctuation the name has 27 characters: "V", 12 from the
    // CNPJ and 14 from the stamp. No extension is added here.
    return u"V"_s + cnpj.left(12) + db::DataHoraServidor(db).toString(u"yyyyMMddHHmmss"_s);
}

QString ValorSelmi(double valor)
{
    return shortestDecimalText(valor).replace(u'.', u',');
}

records::DelimitedFile ArquivoSelmi(db::Database &db, const PedidoArquivoSelmi &pedido,
                                    const QList<PedidoSelmi> &pedidos, jobs::JobControl *controle)
{
    const app::ListasTiposMovimento listas = LeParametrosSelmi(db, pedido.empresa)->listas();
    QSqlQuery f = db.exec(u"SELECT RAZAO_SOCIAL, CNPJ FROM TDIVISAO WHERE COD_EMP = ?"
                          " AND COD_DIV = ?"_s,
                          {pedido.empresa, pedido.filial});
    // Without a branch row the header still goes out, with name and CNPJ empty, so the other
    // fields keep their positions.
    const bool temFilial = f.next();
    records::DelimitedFile arquivo(records::DelimitedFile::Encoding::Cp1252);
    const auto dia = [](const QDate &d) { return d.toString(u"yyyyMMdd"_s); };
    // Quantities and balances lose their fraction rather than being rounded: 7.9 is written as 7.
    const auto inteiro = [](double v) { return QString::number(qint64(TruncaDecimais(v, 0))); };
    // Every line goes through here, so a refused field is reported with the place it came from, as
    // "Pedido 123: ...". The record joins the file only after all its fields were accepted.
    const auto linha = [&](const QString &onde, const std::function<void(records::DelimitedRecord &)> &campos) {
        records::DelimitedRecord r(u'|');
        try {
            campos(r);
            arquivo.add(r);
        } catch (const Error &e) {
            throw Error(onde + u": "_s + e.message());
        }
    };
    linha(u"Cabeçalho"_s, [&](records::DelimitedRecord &r) {
        r.text(u"01"_s).text(u"101"_s)
            .text(temFilial ? f.value(0).toString().left(50) : QString())
            .text(temFilial ? f.value(1).toString().left(18) : QString())
            .text(dia(pedido.inicio)).text(dia(pedido.fim)).text(dia(pedido.fim));
    });
    // The first stage counts orders, not items; the maximum is set again for the balances.
    if (controle) {
        controle->setStatus(u"1/2 - Gerando Registros dos Pedidos"_s);
        controle->setMaximum(int(pedidos.size()));
    }
    const auto itens = PRC_ERP_GERACAO_SELMI_ITENS(db, pedido.empresa, pedido.filial, pedidos, listas);
    int nPedidos = 0, nItens = 0, nSaldos = 0;
    for (const PedidoSelmi &p : pedidos) {
        // The same text goes on the order's line and on its items' lines, which ties them
        // together; the lookup of the items uses the full number.
        const QString doc = QString::number(p.DOC).left(9);
        linha(u"Pedido "_s + QString::number(p.DOC), [&](records::DelimitedRecord &r) {
            r.text(u"02"_s).cut(p.SERIE, 3).cut(doc, 9).text(p.DATA.date().toString(u"yyyyMMdd"_s))
                .cut(p.TIPO_MOVTO, 100).cut(p.CNPJ, 100).cut(p.IE, 100).cut(p.PESSOA_FJ, 100)
                .cut(p.RAZAO_SOCIAL, 100).cut(p.NOME_FANTASIA, 40).cut(p.TIPO_LOGRADOURO, 10)
                .cut(p.ENDERECO, 100).cut(p.NUMERO, 10).cut(p.COMPLEMENTO, 25)
                .cut(p.BAIRRO, 25).cut(p.CIDADE, 25).cut(p.UF, 2).cut(p.CEP, 8).cut(p.DDD, 2)
                .cut(p.TELEFONE, 8).cut(p.CONTATO, 50).cut(p.CAT_SELMI, 100);
        });
        ++nPedidos;
        // An order without an entry gives an empty list, so its "02" line stands alone.
        for (const ItemSelmi &i : itens.value(p.DOC)) {
            linha(u"Pedido "_s + QString::number(p.DOC), [&](records::DelimitedRecord &r) {
                r.text(u"03"_s).cut(p.SERIE, 3).cut(doc, 9).cut(i.COD_PROD, 100)
                    .cut(i.OPERACAO, 100).text(inteiro(i.QTD)).text(ValorSelmi(i.VR_TOTAL))
                    .text(QString::number(i.COD_VEND)).cut(i.NOME_VENDEDOR, 100);
            });
            ++nItens;
        }
        if (controle) {
            controle->advance();
            // Cancelling here leaves nothing on disk, since the lines are still only in memory.
            controle->checkCancel();
        }
    }
    // Taken at the end of the period and independent of the orders: products that were not sold
    // are listed too.
    const QList<SaldoSelmi> saldos =
        PRC_ERP_GERACAO_SELMI_ESTOQUE(db, pedido.empresa, pedido.filial, pedido.fim);
    if (controle) {
        controle->setStatus(u"2/2 - Gerando Registros do Estoque"_s);
        controle->setMaximum(int(saldos.size()));
    }
    for (const SaldoSelmi &s : saldos) {
        linha(u"Estoque "_s + s.COD_PROD_REL, [&](records::DelimitedRecord &r) {
            r.text(u"04"_s).cut(s.COD_PROD_REL, 100).text(inteiro(s.SALDO));
        });
        ++nSaldos;
        if (controle)
            controle->advance();
    }
    // Must come last, when the counters are final: 2 orders, 3 items and 5 balances give
    // "99|2|3|5".
    linha(u"Trailer"_s, [&](records::DelimitedRecord &r) {
        r.text(u"99"_s).text(QString::number(nPedidos)).text(QString::number(nItens))
            .text(QString::number(nSaldos));
    });
    return arquivo;
}

jobs::JobOutcome GeraArquivoSelmi(db::Database &db, const PedidoArquivoSelmi &pedido,
                                  const QString &caminho)
{
    jobs::Job job;
    job.titulo = u"Exportando "_s + QFileInfo(caminho).fileName();
    job.banco = &db;
    // The work uses the database it is handed, and holds the request and the path by reference, so
    // both must outlive the run.
    job.trabalho = [&](db::Database &banco, jobs::JobControl &controle) {
        // Has to precede the reading below, which dereferences the parameters row.
        ConfereArquivoSelmi(banco, pedido);
        controle.setStatus(u"Pesquisando movimentação, aguarde..."_s);
        const QList<PedidoSelmi> pedidos = PRC_ERP_GERACAO_SELMI_NFS(
            banco, pedido.empresa, pedido.filial, pedido.inicio, pedido.fim,
            LeParametrosSelmi(banco, pedido.empresa)->listas());
        if (pedidos.isEmpty())
            throw Error(u"Não há dados a serem gerados no período selecionado!"_s);
        const records::DelimitedFile arquivo = ArquivoSelmi(banco, pedido, pedidos, &controle);
        // Last chance to cancel before the file is written.
        controle.checkCancel();
        arquivo.save(caminho);
    };
    return jobs::runJob(job);
}

} // namespace tarvo::integrations
