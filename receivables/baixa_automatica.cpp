/*
 * Reads what was received on a delivery load or collection route, settles its instalments and
 * posts the money to the cash and bank ledger. The trip kind picks a set of tables once, and the
 * queries are built around that choice. Receipt rows are matched to the trip's items, then
 * completed from instalments, titles, customers and boletos, giving the title list that the
 * checks, ParcelasDaViagem and the boleto cancellation work on. LinhasIntegracao proposes the
 * ledger lines without a bearer or account; these must be set on the lines before BaixaViagem
 * posts them. BaixaViagem claims the trip, records the settlement and posts the lines in one
 * transaction, while CancelaBoletosRecebidos uses one transaction per boleto. Nothing but constant
 * tables and a pattern is kept between calls, so the state lives in the database.
 */
#include "receivables/baixa_automatica.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/company_keys.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "receivables/cancelamento_boleto.h"
#include "receivables/contadores_receber.h"
#include "treasury/tdm_caixa_e_bancos.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <tuple>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

// The tables of each kind of trip; names chosen from this fixed list only.
struct Tabelas {
    // These names are concatenated into SQL as they stand, since a placeholder can bind a value
    // but not a table name. Text from outside must never reach these fields.
    QString cabecalho, itens, parcelas, pagamentos;
    QString juncaoItens; // receipt row R to item I
};

// The two sets differ in more than names. A load's item names a document without an instalment, so
// one item matches the receipt rows of all its instalments; a route's item names a single
// instalment and the join compares PARCELA too. An item whose document has three instalments
// received thus joins to three rows on a load and one on a route.
const Tabelas &tabelas(Viagem v)
{
    static const Tabelas carga{u"LG_ROMANEIO"_s, u"LG_ROMANEIO_ITENS"_s,
                               u"LG_RECEBIMENTO_PARCELAS"_s, u"LG_RECEBIMENTO_PAGTO"_s,
                               u"I.COD_EMP = R.COD_EMP AND I.COD_FIL = R.COD_FIL AND"
                               " I.COD_PED = R.TITULO AND I.TIPO_DOCTO = R.TIPO AND"
                               " I.ROMID = R.ROMID AND I.SERIE = R.SERIE"_s};
    static const Tabelas cobranca{u"CR_ROMANEIO"_s, u"CR_ROMANEIO_ITENS"_s,
                                  u"CR_ROMANEIO_PARCELAS"_s, u"CR_ROMANEIO_PAGTO"_s,
                                  u"I.COD_EMP = R.COD_EMP AND I.COD_FIL = R.COD_FIL AND"
                                  " I.COD_PED = R.TITULO AND I.TIPO_DOCTO = R.TIPO AND"
                                  " I.ROMID = R.ROMID AND I.SERIE = R.SERIE AND"
                                  " I.PARCELA = R.PARCELA"_s};
    return v == Viagem::Carga ? carga : cobranca;
}

// A null, an invalid date and a year up to 1900 come back as an invalid QDate, so callers test
// isValid() alone. 31/12/1900 is treated as no date, 01/01/1901 is kept.
QDate dataDe(const QVariant &v)
{
    if (v.isNull())
        return {};
    const QDate d = db::toDate(v);
    return d.isValid() && d.year() > 1900 ? d : QDate();
}

// The trip's receipt batches, as a subquery on the company and the trip.
// The instalment P of the receipt row R.
QString parcelaDaReceita()
{
    // The branch is COD_DIV in CR_PARCELAS but COD_FIL in the receipt rows. All six columns are
    // needed, because the same title number can occur under another branch, type or series.
    return u"P.COD_EMP = R.COD_EMP AND P.COD_DIV = R.COD_FIL AND P.TITULO = R.TITULO AND"
           " P.TIPO = R.TIPO AND P.SERIE = R.SERIE AND P.PARCELA = R.PARCELA"_s;
}

// The trip's items I joined to their receipt rows R and their instalments P, in that order
// (SQLite keeps the order of a CROSS JOIN): "<items> I CROSS JOIN … WHERE <joins> AND", for
// the trip's conditions to follow.
QString itensEReceitas(Viagem v)
{
    // The text ends in AND, so a caller must append at least one condition. It may use the aliases
    // I, R and P, as ConsultaRomaLote does to restrict P to unpaid instalments.
    const Tabelas &t = tabelas(v);
    return t.itens + u" I CROSS JOIN "_s + t.parcelas + u" R CROSS JOIN CR_PARCELAS P WHERE "_s +
           t.juncaoItens + u" AND "_s + parcelaDaReceita() + u" AND"_s;
}

// Holds two placeholders, company then trip. Callers filter the payments by company before this
// subquery, which is why they bind company, company, romId in that order. A batch may come out
// more than once, which is harmless inside IN.
QString lotesDaViagem(Viagem v)
{
    return u"SELECT R.LOTE FROM "_s + itensEReceitas(v) + u" I.COD_EMP = ? AND I.ROMID = ?"_s;
}

// Which of the trip's instalments a titles' read keeps.
enum class Pagamento { Todas, Abertas, Pagas };

// The document an item of the trip or a receipt row names, as text: its branch, number, type
// and series, and on a route its instalment.
QString documento(Viagem v, const QVariant &fil, const QVariant &numero, const QVariant &tipo,
                  const QVariant &serie, const QVariant &parcela)
{
    // The unit separator keeps neighbouring parts from running together: branch 1 with number 23
    // and branch 12 with number 3 would otherwise both read 123.
    QStringList k{fil.toString(), numero.toString(), tipo.toString(), serie.toString()};
    if (v == Viagem::Cobranca)
        k << parcela.toString();
    return k.join(u'\x1f');
}

// The documents of the trip's items, read by the trip alone.
QSet<QString> documentosDaViagem(db::Database &db, int company, Viagem v, int romId)
{
    // A load's items are read with NULL in the instalment's place, so both kinds yield five
    // columns and the loop below needs no second form. documento ignores that fifth value for a
    // load.
    const QString parcela = v == Viagem::Cobranca ? u"PARCELA"_s : u"NULL"_s;
    QSqlQuery q = db.exec(u"SELECT COD_FIL, COD_PED, TIPO_DOCTO, SERIE, "_s + parcela +
                              u" FROM "_s + tabelas(v).itens + u" WHERE COD_EMP = ? AND ROMID = ?"_s,
                          {company, romId});
    QSet<QString> out;
    // An item without a branch is left out, as a null would match nothing in an SQL join either.
    // Repeated items collapse in the set, so a receipt row is not returned twice because of them.
    while (q.next())
        if (!q.value(0).isNull())
            out.insert(documento(v, q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)));
    return out;
}

// An instalment's key as its receipt row and its title name it. CHAR types are
// compared without their trailing blanks, as the engine compares them.
QString chaveParcela(const QVariant &fil, const QVariant &titulo, const QVariant &tipo,
                     const QVariant &serie, const QVariant &parcela)
{
    // Only type loses its trailing blanks; series is compared as stored. A type read as 'NF  ' in
    // one table and 'NF' in the other gives the same key. For a title's key the instalment is
    // passed as an empty value, leaving an empty last part.
    static const QRegularExpression brancosFinais(u" +$"_s);
    return QStringList{fil.toString(), titulo.toString(), tipo.toString().remove(brancosFinais),
                       serie.toString(), parcela.toString()}
        .join(u'\x1f');
}

// The trip's receipt rows whose document is one of its items, by batch, title and instalment.
// Each table of the trip is read by the trip alone and matched here: joined in one statement, a
// database never analysed reads each of them again for every row of the other.
QList<TituloViagem> receitasDaViagem(db::Database &db, int company, Viagem v, int romId)
{
    // The items are loaded first so that each receipt row can be tested with one hash lookup while
    // the rows are read. For a load the instalment plays no part in the test, for a route it must
    // match as well.
    const QSet<QString> documentos = documentosDaViagem(db, company, v, romId);
    QSqlQuery q = db.exec(u"SELECT COD_FIL, TITULO, TIPO, SERIE, PARCELA, LOTE, JUROS, DESCONTO,"
                          " VALOR_PAGO, DATA_PAGTO, TIPOLIQ, VR_SALDO, DT_VENCTO_TRANSP,"
                          " PARC_TRANSP FROM "_s +
                              tabelas(v).parcelas +
                              u" WHERE COD_EMP = ? AND ROMID = ?"_s,
                          {company, romId});
    QList<TituloViagem> out;
    while (q.next()) {
        if (!documentos.contains(
                documento(v, q.value(0), q.value(1), q.value(2), q.value(3), q.value(4))))
            continue;
        TituloViagem t;
        // Type and series stay untrimmed here because titulosDaViagem still builds lookup keys
        // from them, and trims them afterwards.
        t.codFil = q.value(0).toInt();
        t.titulo = q.value(1).toInt();
        t.tipo = q.value(2).toString();
        t.serie = q.value(3).toString();
        t.parcela = q.value(4).toInt();
        t.lote = q.value(5).toInt();
        t.juros = q.value(6).toDouble();
        t.desconto = q.value(7).toDouble();
        t.valorPago = q.value(8).toDouble();
        // This is the date given in the trip's receipt row. The date already recorded on the
        // instalment itself goes to dtPagto, filled later from CR_PARCELAS; the two must not be
        // mixed up.
        t.dataPagto = dataDe(q.value(9));
        t.tipoLiq = q.value(10).toString().trimmed();
        // The balance and the carried-over instalment stay variants, so a null remains
        // distinguishable from zero until ParcelasDaViagem converts them.
        t.vrSaldo = q.value(11);
        t.dtVenctoTransp = dataDe(q.value(12));
        t.parcTransp = q.value(13);
        out << t;
    }
    // Sorted here: ordered in the statement, SQLite would read the rows through the batches'
    // index, all the company's.
    std::sort(out.begin(), out.end(), [](const TituloViagem &a, const TituloViagem &b) {
        // Batch comes first, then title and instalment; branch, type and series only settle ties.
        // titulosDaViagem walks this list in order, so its result keeps the same order.
        return std::tie(a.lote, a.titulo, a.parcela, a.codFil, a.tipo, a.serie) <
               std::tie(b.lote, b.titulo, b.parcela, b.codFil, b.tipo, b.serie);
    });
    return out;
}

// Calls `linha(q)` for each row of `select` (up to its WHERE) over the company's rows whose
// `coluna` is one of `codigos`, by their keys, in slices.
template <class Linha>
void lePorCodigos(db::Database &db, int company, const QString &select, const QString &coluna,
                  const QList<int> &codigos, const QString &prefixo, const Linha &linha)
{
    // `select` must end in WHERE, since the slice's condition is put straight after it, and
    // `prefixo` must be the alias used in it, dot included. The key is company and code only, so
    // rows of other branches with the same number also reach `linha`, which has to tell them
    // apart.
    db::forEachCompanyKeySlice(
        db, u"COD_EMP"_s, company, coluna, codigos,
        [&](const db::CompanyKeys &k) {
            QSqlQuery q = db.exec(select + k.condition, k.values);
            while (q.next())
                linha(q);
        },
        prefixo);
}

// The codes once each, in their first order.
QList<int> unicos(const QList<int> &codigos)
{
    // The codes 7, 3, 7 become 7, 3. The set answers whether a code was seen, the list keeps the
    // order.
    QList<int> out;
    QSet<int> vistos;
    for (int c : codigos)
        if (!vistos.contains(c)) {
            vistos.insert(c);
            out << c;
        }
    return out;
}

// The customers' fantasy names and the boletos' situation of the titles, by their keys.
// `clientes` and `boletos` hold each title's COD_CLI and BOLID, null where it has none.
void completaClientesEBoletos(db::Database &db, int company, QList<TituloViagem> &titulos,
                              const QVariantList &clientes, const QVariantList &boletos)
{
    // Nulls are dropped before conversion, because toInt() would turn them into code 0 and look up
    // a customer or boleto that the title never named.
    const auto codigos = [](const QVariantList &valores) {
        QList<int> out;
        for (const QVariant &v : valores)
            if (!v.isNull())
                out << v.toInt();
        return unicos(out);
    };
    QHash<int, QString> nomes;
    lePorCodigos(db, company, u"SELECT C.COD_CLI, C.NOME_FANTASIA FROM TCLIENTES C WHERE "_s,
                 u"COD_CLI"_s, codigos(clientes), u"C."_s, [&](const QSqlQuery &q) {
                     nomes.insert(q.value(0).toInt(), q.value(1).toString().trimmed());
                 });
    // A boleto's NOSSONUMERO is matched with the instalment's BOLID. The three texts are stored as
    // flag, registration occurrence and own number, and are read back below by those positions.
    QHash<int, QStringList> situacoes;
    lePorCodigos(db, company,
                 u"SELECT B.NOSSONUMERO, B.FLAG, B.OCO_REG, B.SEUNUMERO FROM CB_BOLETOCOBRANCA B"
                 " WHERE "_s,
                 u"NOSSONUMERO"_s, codigos(boletos), u"B."_s, [&](const QSqlQuery &q) {
                     situacoes.insert(q.value(0).toInt(), {q.value(1).toString().trimmed(),
                                                           q.value(2).toString().trimmed(),
                                                           q.value(3).toString().trimmed()});
                 });
    // The three lists run in parallel: entry i of `clientes` and `boletos` belongs to title i.
    // titulosDaViagem appends to them together; an entry added to one alone would shift names and
    // situations onto the wrong titles or run past the end.
    for (qsizetype i = 0; i < titulos.size(); ++i) {
        TituloViagem &t = titulos[i];
        if (!clientes.at(i).isNull())
            t.nomeFantasia = nomes.value(t.codCli);
        // Three empty texts, so at(0) to at(2) are valid both for a title without a boleto and for
        // one whose boleto row was not found.
        const QStringList vazio{QString(), QString(), QString()};
        const QStringList b = boletos.at(i).isNull() ? vazio : situacoes.value(t.bolId, vazio);
        t.bolFlag = b.at(0);
        t.ocoReg = b.at(1);
        t.seuNumero = b.at(2);
    }
}

// The instalments of the receipt rows, with their titles, customers and boletos, each table
// read by the keys of the rows before it. A receipt row without its instalment or its title is
// dropped; a missing customer or boleto leaves its columns empty.
QList<TituloViagem> titulosDaViagem(db::Database &db, int company, Viagem v, int romId,
                                    Pagamento pagamento)
{
    // The receipt rows fix what can be returned and in which order; the later reads only complete
    // them or leave them out.
    QList<TituloViagem> receitas = receitasDaViagem(db, company, v, romId);
    QList<int> titulos;
    for (const TituloViagem &t : receitas)
        titulos << t.titulo;
    // Many instalments share one title number, so the numbers are reduced before being used as
    // keys for both CR_PARCELAS and CR_TITULO.
    titulos = unicos(titulos);
    QHash<QString, QVariantList> parcelas; // key -> TIPO, DT_VECTO, VR_PAR, DT_PAGTO, BOLID
    lePorCodigos(db, company,
                 u"SELECT P.COD_DIV, P.TITULO, P.TIPO, P.SERIE, P.PARCELA, P.DT_VECTO, P.VR_PAR,"
                 " P.DT_PAGTO, P.BOLID FROM CR_PARCELAS P WHERE "_s,
                 u"TITULO"_s, titulos, u"P."_s, [&](const QSqlQuery &q) {
                     // An instalment filtered out here never enters the hash, and its receipt row
                     // is then dropped in the final loop like one without an instalment. The
                     // return skips this row alone, not the read. Open means DT_PAGTO is null,
                     // paid means it is not.
                     if (pagamento == Pagamento::Abertas && !q.value(7).isNull())
                         return;
                     if (pagamento == Pagamento::Pagas && q.value(7).isNull())
                         return;
                     parcelas.insert(chaveParcela(q.value(0), q.value(1), q.value(2), q.value(3),
                                                  q.value(4)),
                                     {q.value(2), q.value(5), q.value(6), q.value(7), q.value(8)});
                 });
    // Customers hang on the title, so the key has no instalment and instalments 1, 2 and 3 of a
    // title find the same entry.
    QHash<QString, QVariant> clienteDoTitulo; // title's key without instalment -> COD_CLI
    lePorCodigos(db, company,
                 u"SELECT T.COD_DIV, T.TITULO, T.TIPO, T.SERIE, T.COD_CLI FROM CR_TITULO T"
                 " WHERE "_s,
                 u"TITULO"_s, titulos, u"T."_s, [&](const QSqlQuery &q) {
                     clienteDoTitulo.insert(
                         chaveParcela(q.value(0), q.value(1), q.value(2), q.value(3), {}),
                         q.value(4));
                 });
    QList<TituloViagem> out;
    QVariantList clientes, boletos;
    for (TituloViagem &t : receitas) {
        const auto p = parcelas.constFind(chaveParcela(t.codFil, t.titulo, t.tipo, t.serie,
                                                       t.parcela));
        const auto c = clienteDoTitulo.constFind(
            chaveParcela(t.codFil, t.titulo, t.tipo, t.serie, {}));
        if (p == parcelas.cend() || c == clienteDoTitulo.cend())
            continue;
        // The type is replaced only after both lookups have used the receipt row's own value. From
        // here on type and series are trimmed, which is the form the messages and ParcelasDaViagem
        // receive.
        t.tipo = p->at(0).toString().trimmed();
        t.serie = t.serie.trimmed();
        t.dtVecto = dataDe(p->at(1));
        t.vrPar = p->at(2).toDouble();
        t.dtPagto = dataDe(p->at(3));
        // A null BOLID becomes 0, which is why the boleto checks test for bolId <= 0. The raw
        // value also goes into `boletos`, where null still means that there is none.
        t.bolId = p->at(4).toInt();
        t.codCli = c->toInt();
        clientes << *c;
        boletos << p->at(4);
        out << t;
    }
    completaClientesEBoletos(db, company, out, clientes, boletos);
    return out;
}

QString rotulo(const QString &grupo, const QString &descricao, const QDate &data)
{
    // A two-letter group with a description cut to 18 fills the label exactly: 2 + 1 + 18 + 1 + 8
    // for the date makes 30.
    const int largura = grupo == u"OUTROS"_s ? 15 : 18;
    return (grupo + u" "_s + descricao.left(largura) + u" "_s + data.toString(u"dd/MM/yy"_s))
        .left(30);
}

// The amounts are summed from the receipt rows, so they are what was received on the trip and not
// the instalments' face value.
QList<LinhaIntegracao> linhasPorTipo(db::Database &db, int company, Viagem v, int romId)
{
    QSqlQuery q = db.exec(u"SELECT TIPO, SUM(VALOR_PAGO), COUNT(*) FROM "_s + tabelas(v).parcelas +
                              u" WHERE COD_EMP = ? AND ROMID = ? GROUP BY TIPO ORDER BY TIPO"_s,
                          {company, romId});
    QList<LinhaIntegracao> out;
    while (q.next()) {
        LinhaIntegracao l;
        l.tipo = q.value(0).toString().trimmed().left(30);
        l.valor = q.value(1).toDouble();
        l.qtd = q.value(2).toInt();
        // The label is cut to 30 characters for display, while tipoDocto keeps the whole type,
        // because marcaParcelasDaLinha later compares it with the TIPO column. That step runs for
        // loads only, so a route's lines go without it.
        if (v == Viagem::Carga)
            l.tipoDocto = q.value(0).toString().trimmed();
        out << l;
    }
    return out;
}

// Payments of the batches whose receipt rows of this trip satisfy `condicaoTipo`.
QList<LinhaIntegracao> linhasPorForma(db::Database &db, int company, Viagem v, int romId,
                                      bool porData, const QString &grupo)
{
    const Tabelas &t = tabelas(v);
    QString condicaoTipo;
    // The order follows the placeholders in the text: company of the payments, company and trip of
    // the subquery, then the type when a single one is asked for. An empty group adds no condition
    // and OUTROS adds one without a placeholder.
    QVariantList params{company, company, romId};
    if (grupo == u"OUTROS"_s) {
        condicaoTipo = u" AND TIPO NOT IN ('NF', 'PD', 'CH')"_s;
    } else if (!grupo.isEmpty()) {
        condicaoTipo = u" AND TIPO = ?"_s;
        params << grupo;
    }
    // The leading comma lets the same text extend the column list, the grouping and the ordering.
    // Without dates the fifth column is a literal NULL, so q.value(4) exists in both forms and
    // dataPagto comes out invalid.
    const QString data = porData ? u", G.DATA_PAGTO"_s : QString();
    QSqlQuery q = db.exec(u"SELECT F.DESCRICAO, G.COD_FPG, SUM(G.VALOR_PAGO), COUNT(*)"_s +
                              (porData ? data : u", NULL"_s) + u" FROM "_s + t.pagamentos +
                              u" G JOIN PV_FPG F ON F.COD_EMP = G.COD_EMP AND"
                              " F.COD_FPG = G.COD_FPG WHERE G.COD_EMP = ? AND G.LOTE IN"
                              " (SELECT LOTE FROM "_s +
                              t.parcelas + u" WHERE COD_EMP = ? AND ROMID = ?"_s + condicaoTipo +
                              u") GROUP BY F.DESCRICAO, G.COD_FPG"_s + data +
                              u" ORDER BY F.DESCRICAO"_s + data,
                          params);
    QList<LinhaIntegracao> out;
    while (q.next()) {
        LinhaIntegracao l;
        const QString descricao = q.value(0).toString().trimmed();
        l.valor = q.value(2).toDouble();
        l.qtd = q.value(3).toInt();
        l.dataPagto = dataDe(q.value(4));
        l.tipo = porData ? rotulo(grupo, descricao, l.dataPagto) : descricao.left(30);
        if (v == Viagem::Carga) {
            // The payment form and the group are the keys by which marcaParcelasDaLinha finds the
            // instalments of this line again, so they must stay with the line up to BaixaViagem.
            l.codFpg = q.value(1).toInt();
            l.tipoDocto = grupo;
        }
        out << l;
    }
    return out;
}

// Posts one line to the ledger. The bearer supplies the branch and the account supplies debit or
// credit, so both are looked up first and a missing one throws before a movement is built.
void lancaLinha(treasury::TdmCaixaeBancos &cx, const UsuarioBaixa &u, const BaixaViagemPedido &p,
                const LinhaIntegracao &l, const QString &codigo)
{
    const auto portador = cx.Portador(u.company, l.codPort);
    if (!portador)
        throw Error(u"Portador %1 do Caixa e Bancos não encontrado."_s.arg(l.codPort));
    const auto conta = cx.Conta(u.company, l.codConta);
    if (!conta)
        throw Error(u"Conta %1 do Caixa e Bancos não encontrada."_s.arg(l.codConta));
    treasury::MovimentoCaixa m;
    m.codEmp = u.company;
    m.codFil = portador->codFil;
    m.codPort = l.codPort;
    m.codCta = conta->codCta;
    // In the mode by date each line covers one payment date and is posted on it; the other two
    // modes add up several dates and post on the movement date of the whole settlement.
    m.data = (p.modo == ModoIntegracao::TipoFpgData ? l.dataPagto : p.dataMovto).startOfDay();
    m.vrMovim = l.valor;
    m.debCred = conta->debCred;
    m.usuarioCad = u.nome;
    m.dtHoraCad = QDateTime::currentDateTime();
    m.historico = (p.viagem == Viagem::Carga ? u"Ref.Recebto do romaneio de carga : "_s
                                             : u"Ref.Recebto do romaneio de cobrança : "_s) +
                  QString::number(p.romId);
    m.tipoIntegracao = 1;
    // The code links the movement to the receipts it paid for: the same text is written to
    // COD_BAIXA in the receipt tables, by marcaParcelasDaLinha for a load and by BaixaViagem for a
    // route.
    m.codBaixa = codigo;
    cx.IncluiMovimento(m);
}

// The load's settled instalments that the line pays for take its code.
void marcaParcelasDaLinha(db::Database &db, int company, const BaixaViagemPedido &p,
                          const LinhaIntegracao &l, const QString &codigo)
{
    QString condicao;
    QVariantList params{codigo, company, p.romId};
    // Left without its closing parenthesis so that the mode by date can still add a condition on G
    // inside the EXISTS. Each case that uses it must close it.
    const QString pagto = u" AND EXISTS (SELECT 1 FROM CR_RECEBIMENTO_PAGTO G WHERE"
                          " G.COD_EMP = CR_RECEBIMENTO_PARCELAS.COD_EMP AND"
                          " G.LOTE = CR_RECEBIMENTO_PARCELAS.LOTE AND"
                          " G.ROMID = CR_RECEBIMENTO_PARCELAS.ROMID AND"
                          " G.COD_FPG = ?"_s;
    // Each mode repeats the grouping that produced the line, so the code lands on the receipts the
    // amount came from. Parameters are appended in the order their placeholders appear: for an NF
    // line with form 3 on a given date that is form, date, type.
    switch (p.modo) {
    case ModoIntegracao::TipoDocto:
        condicao = u" AND TIPO = ?"_s;
        params << l.tipoDocto;
        break;
    case ModoIntegracao::FormaPagamento:
        condicao = pagto + u")"_s;
        params << l.codFpg;
        break;
    case ModoIntegracao::TipoFpgData:
        condicao = pagto + u" AND G.DATA_PAGTO = ?)"_s;
        params << l.codFpg << l.dataPagto;
        if (l.tipoDocto == u"OUTROS"_s) {
            condicao += u" AND TIPO NOT IN ('NF', 'PD', 'CH')"_s;
        } else {
            condicao += u" AND TIPO = ?"_s;
            params << l.tipoDocto;
        }
        break;
    }
    // These are the company's general receipt tables, not the trip's own. ROMORIG is needed beside
    // the trip number because loads and routes can carry the same number; '0' is what OrigemViagem
    // gives for a load.
    db.write(u"UPDATE CR_RECEBIMENTO_PARCELAS SET COD_BAIXA = ? WHERE COD_EMP = ? AND ROMID = ?"
             " AND ROMORIG = '0'"_s +
                 condicao,
             params);
}

} // namespace

// The update conditions in marcaParcelasDaLinha and BaixaViagem spell these two values out as
// literals, so a change here must be made there too.
QString OrigemViagem(Viagem v)
{
    return v == Viagem::Carga ? u"0"_s : u"1"_s;
}

CabecalhoViagem ConsultaRomaLote(db::Database &db, int company, Viagem v, int romId)
{
    // Each branch supplies three further columns and its own FROM clause, with alias L for the
    // trip. The route pads with NULL so that the column positions stay the same, and the LEFT
    // JOINs keep a trip whose vehicle, driver, itinerary or seller is missing.
    const QString extra = v == Viagem::Carga
                              ? u", VE.MODELO, MO.NOME, IT.ITNDES FROM LG_ROMANEIO L"
                                " LEFT JOIN LG_VEICULO VE ON VE.COD_EMP = L.COD_EMP AND"
                                " VE.COD_VEI = L.COD_VEI LEFT JOIN LG_MOTORISTA MO ON"
                                " MO.COD_EMP = L.COD_EMP AND MO.COD_MOT = L.COD_MOT"
                                " LEFT JOIN LG_ITINERARIO IT ON IT.COD_EMP = L.COD_EMP AND"
                                " IT.ITNCOD = L.ITNCOD"_s
                              : u", VD.NOME, NULL, NULL FROM CR_ROMANEIO L LEFT JOIN VD_VENDEDOR VD"
                                " ON VD.COD_EMP = L.COD_EMP AND VD.COD_VEND = L.COD_VEND"_s;
    QSqlQuery q =
        db.exec(u"SELECT L.DATA, L.SITUACAO, (SELECT COUNT(*) FROM "_s + itensEReceitas(v) +
                    u" I.COD_EMP = L.COD_EMP AND I.ROMID = L.ROMID)"_s + extra +
                    u" WHERE L.COD_EMP = ? AND L.ROMID = ?"_s,
                {company, romId});
    CabecalhoViagem c;
    // A trip that exists but has no matching receipts is reported like one that does not exist:
    // encontrado keeps its initial value and the other fields stay unfilled.
    if (!q.next() || q.value(2).toInt() == 0)
        return c;
    c.encontrado = true;
    c.data = dataDe(q.value(0));
    c.situacao = q.value(1).toString().trimmed();
    c.qtdTitulos = q.value(2).toInt();
    if (v == Viagem::Carga) {
        c.veiculo = q.value(3).toString().trimmed();
        c.motorista = q.value(4).toString().trimmed();
        c.itinerario = q.value(5).toString().trimmed();
    } else {
        c.vendedor = q.value(3).toString().trimmed();
    }
    q.finish();
    // The count above covers paid and unpaid instalments, this sum only the unpaid ones. With five
    // instalments of 100, two of them paid, qtdTitulos is 5 and valorTotal 300. COALESCE gives 0
    // when none is open, where SUM alone would be null.
    c.valorTotal = db.scalar(u"SELECT COALESCE(SUM(P.VR_PAR), 0) FROM "_s + itensEReceitas(v) +
                                 u" I.COD_EMP = ? AND I.ROMID = ? AND P.DT_PAGTO IS NULL"_s,
                             {company, romId})
                       .toDouble();
    return c;
}

QList<TituloViagem> ConsultaRomaLoteTitulo(db::Database &db, int company, Viagem v, int romId,
                                           bool todas)
{
    return titulosDaViagem(db, company, v, romId, todas ? Pagamento::Todas : Pagamento::Abertas);
}

QList<TituloViagem> TitulosBaixadosViagem(db::Database &db, int company, Viagem v, int romId)
{
    return titulosDaViagem(db, company, v, romId, Pagamento::Pagas);
}

QList<ParcelaBaixa> ParcelasDaViagem(const QList<TituloViagem> &titulos)
{
    QList<ParcelaBaixa> out;
    for (const TituloViagem &t : titulos) {
        ParcelaBaixa p;
        p.codFil = t.codFil;
        p.titulo = t.titulo;
        p.tipo = t.tipo;
        p.serie = t.serie;
        p.parcela = t.parcela;
        p.lote = t.lote;
        p.dataPagto = t.dataPagto;
        p.juros = t.juros;
        p.desconto = t.desconto;
        p.valorPago = t.valorPago;
        p.tipoLiq = t.tipoLiq;
        // A null balance becomes 0 here; from this point it can no longer be told from a balance
        // of zero.
        p.vrSaldo = t.vrSaldo.toDouble();
        p.dtVenctoTransp = t.dtVenctoTransp;
        // A total settlement carries no balance instalment.
        p.parcTransp = t.tipoLiq == u"LIQ.TOT"_s ? 0 : t.parcTransp.toInt();
        out << p;
    }
    return out;
}

QList<LinhaFichaFinanceira> ConsultaRomaLoteFichaFinanc(db::Database &db, int company, Viagem v,
                                                        int romId)
{
    // Only forms flagged as cheque are split by date. Cash received on two days gives one row with
    // no date, while cheques for two dates give two rows. The same expression must appear in the
    // select list and in GROUP BY.
    const QString data = u"CASE WHEN F.CHEQUE = 'S' THEN G.DATA_PAGTO ELSE NULL END"_s;
    QSqlQuery q =
        db.exec(u"SELECT G.COD_FPG, F.DESCRICAO, "_s + data +
                    u", SUM(G.VALOR_PAGO), COUNT(*) FROM "_s + tabelas(v).pagamentos +
                    u" G JOIN PV_FPG F ON F.COD_EMP = G.COD_EMP AND"
                    " F.COD_FPG = G.COD_FPG WHERE G.COD_EMP = ? AND G.LOTE IN ("_s +
                    lotesDaViagem(v) + u") GROUP BY G.COD_FPG, F.DESCRICAO, "_s + data +
                    // The forms without a date first, on both engines.
                    u" ORDER BY CASE WHEN "_s + data + u" IS NULL THEN 0 ELSE 1 END, 3, 1"_s,
                {company, company, romId});
    QList<LinhaFichaFinanceira> out;
    while (q.next())
        out << LinhaFichaFinanceira{q.value(0).toInt(), q.value(1).toString().trimmed(),
                                    dataDe(q.value(2)), q.value(3).toDouble(), q.value(4).toInt()};
    return out;
}

QList<PagamentoBaixa> PagamentosViagem(db::Database &db, int company, Viagem v, int romId)
{
    // Two placeholders for the company precede the trip: one for the payments, one inside the
    // batches' subquery. Sorting by batch and sequence returns the payments of a batch together
    // and in order.
    QSqlQuery q = db.exec(u"SELECT COD_FPG, VALOR_PAGO, DATA_PAGTO, DATA_MOVTO, USUARIO, CMC7"
                          " FROM "_s +
                              tabelas(v).pagamentos + u" G WHERE G.COD_EMP = ? AND G.LOTE IN ("_s +
                              lotesDaViagem(v) + u") ORDER BY G.LOTE, G.SEQ"_s,
                          {company, company, romId});
    QList<PagamentoBaixa> out;
    while (q.next()) {
        PagamentoBaixa p;
        p.codFpg = q.value(0).toInt();
        p.valorPago = q.value(1).toDouble();
        p.dtPagto = dataDe(q.value(2));
        p.dtMovto = dataDe(q.value(3));
        p.usuario = q.value(4).toString();
        p.cmc7 = q.value(5).toString();
        out << p;
    }
    return out;
}

QList<LinhaIntegracao> LinhasIntegracao(db::Database &db, int company, Viagem v, int romId,
                                        ModoIntegracao modo)
{
    switch (modo) {
    case ModoIntegracao::TipoDocto:
        return linhasPorTipo(db, company, v, romId);
    case ModoIntegracao::FormaPagamento:
        return linhasPorForma(db, company, v, romId, false, QString());
    case ModoIntegracao::TipoFpgData:
        break;
    }
    QList<LinhaIntegracao> out;
    // The three named types and OUTROS, which excludes exactly those three, together cover the
    // document types without overlap. The list runs in this order, and within a group by
    // description and date.
    for (const QString &grupo : {u"NF"_s, u"PD"_s, u"CH"_s, u"OUTROS"_s})
        out += linhasPorForma(db, company, v, romId, true, grupo);
    return out;
}

QString MensagemBoletoCarga(const QList<TituloViagem> &titulos)
{
    // Stops at the first title with a boleto, so the message names one even when several have
    // them. An empty text means that no title in the list has one.
    for (const TituloViagem &t : titulos) {
        if (t.bolId <= 0)
            continue;
        return u"Existe boleto emitido para título do romaneio!\rCancele o boleto para realizar"
               " a baixa! \rTítulo: "_s +
               QString::number(t.titulo) + u" Fil: "_s + QString::number(t.codFil) + u" Série: "_s +
               t.serie + u"\r"_s + u"Tipo: "_s + t.tipo + u" Parcela: "_s +
               QString::number(t.parcela) + u" Nº Boleto: "_s + QString::number(t.bolId);
    }
    return {};
}

QString TitulosSemDataPagto(db::Database &db, int company, int romId,
                            const QList<TituloViagem> &titulos)
{
    QSet<int> lotesComPagto;
    QSqlQuery q = db.exec(u"SELECT DISTINCT G.LOTE FROM CR_ROMANEIO_PAGTO G WHERE"
                          " G.COD_EMP = ? AND G.LOTE IN ("_s +
                              lotesDaViagem(Viagem::Cobranca) + u")"_s,
                          {company, company, romId});
    // A title is reported only when its batch has a payment and its own receipt row has no valid
    // date; a batch without payments is left alone. The result reads like "123-NF, 124-PD" and is
    // empty when nothing is pending.
    while (q.next())
        lotesComPagto.insert(q.value(0).toInt());
    QStringList lista;
    for (const TituloViagem &t : titulos)
        if (lotesComPagto.contains(t.lote) && !t.dataPagto.isValid())
            lista << QString::number(t.titulo) + u"-"_s + t.tipo;
    return lista.join(u", "_s);
}

bool ExistemBoletosVinculados(db::Database &db, int company, const QList<TituloViagem> &titulos)
{
    for (const TituloViagem &t : titulos) {
        if (t.bolId <= 0)
            continue;
        // The number is read again from the instalment, because the list may have been loaded
        // before the boleto was cancelled. Only titles that had a boleto when loaded cost a query,
        // and the first one still linked ends the search.
        const int bolId =
            db.scalar(u"SELECT BOLID FROM CR_PARCELAS WHERE COD_EMP = ? AND TITULO = ? AND"
                      " COD_DIV = ? AND SERIE = ? AND TIPO = ? AND PARCELA = ?"_s,
                      {company, t.titulo, t.codFil, t.serie, t.tipo, t.parcela})
                .toInt();
        if (bolId > 0)
            return true;
    }
    return false;
}

bool DataMovtoPermitida(db::Database &db, int company, int user, const QDate &data)
{
    if (!data.isValid())
        return true;
    const QString geral =
        db.scalar(u"SELECT LIBERA_DTMOV_BXAUT FROM CR_PARAMETROS"_s).toString().trimmed();
    const QString doUsuario =
        db.scalar(u"SELECT LIBERA_DTMOV_BXAUT FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                  " COD_USER = ?"_s,
                  {company, user})
            .toString()
            .trimmed();
    // Either setting alone is enough to restrict: with the general one 'S' and the user's 'N',
    // yesterday is refused and today accepted. Anything other than 'N', a blank included, does not
    // restrict.
    if (geral != u"N"_s && doUsuario != u"N"_s)
        return true;
    // Today is taken from the database server, so a workstation's wrong clock does not decide
    // which dates are allowed. Later dates pass as well.
    return data >= db.serverDateTime().date();
}

bool TemDireitoBaixaAutomatica(db::Database &db, int company, int user)
{
    return app::UsuarioTemAcessoItemMenu(db, company, user, 1, kMenuBaixaAutomatica,
                                         kItemBaixaAutomatica, u"Contas a Receber"_s, u"S"_s);
}

void BaixaViagem(db::Database &db, const UsuarioBaixa &u, const BaixaViagemPedido &p)
{
    // Opened before the claim and committed as the last step, so the change of situation, the
    // settlement, the ledger movements and the codes take effect together. An exception on the way
    // leaves before the commit.
    db::Transaction tx(db);
    const Tabelas &t = tabelas(p.viagem);
    // The claim on the trip: only one workstation moves it from '2' to '3'.
    const int tomadas = db.write(u"UPDATE "_s + t.cabecalho +
                                     u" SET SITUACAO = '3' WHERE COD_EMP = ? AND ROMID = ? AND"
                                     " SITUACAO = '2'"_s,
                                 {u.company, p.romId});
    // The condition on '2' sits in the UPDATE itself, so there is no gap between testing and
    // changing. Of two workstations, the first changes one row and the second none. A trip in
    // another situation, or one that does not exist, also ends here with the same message.
    if (tomadas == 0)
        throw Error(p.viagem == Viagem::Carga
                        ? u"Romaneio já baixado pelo processo automático"_s
                        : u"Romaneio de Cobrança já baixado pelo processo automático"_s);
    OpcoesBaixa o;
    o.modo = u"2"_s;
    o.romId = p.romId;
    o.origem = OrigemViagem(p.viagem);
    o.dataMovto = p.dataMovto;
    // Runs before the posting because the later updates put their codes on rows of the receipt
    // tables. The trip number and origin handed over in `o` are the values those updates filter
    // by.
    GravaBaixaReceber(db, u, p.parcelas, {}, o);
    treasury::TdmCaixaeBancos cx(db);
    // Each call asks for a new number: with 57 the code is BXA57. A load calls it per posted line,
    // a route once for the whole trip.
    const auto codigoNovo = [&] {
        return u"BXA"_s + QString::number(ObtemCodigoBaixa(db, u.company));
    };
    try {
        if (p.viagem == Viagem::Carga) {
            for (const LinhaIntegracao &l : p.linhas) {
                // A line without a bearer is not meant for the ledger. It is skipped before a code
                // is drawn, and its instalments are not marked by it.
                if (l.codPort <= 0)
                    continue;
                const QString codigo = codigoNovo();
                lancaLinha(cx, u, p, l, codigo);
                marcaParcelasDaLinha(db, u.company, p, l, codigo);
            }
        } else {
            const QString codigo = codigoNovo();
            for (const LinhaIntegracao &l : p.linhas)
                if (l.codPort > 0)
                    lancaLinha(cx, u, p, l, codigo);
            // A route's lines share one code, so the payments are marked in a single update by
            // trip and movement date rather than line by line. This runs even when no line had a
            // bearer.
            db.write(u"UPDATE CR_RECEBIMENTO_PAGTO SET COD_BAIXA = ? WHERE COD_EMP = ? AND"
                     " ROMID = ? AND ROMORIG = '1' AND DATA_MOVTO = ?"_s,
                     {codigo, u.company, p.romId, p.dataMovto});
        }
    } catch (const std::exception &e) {
        // The errors lancaLinha raises for a missing bearer or account get this prefix too. Errors
        // from the claim or from GravaBaixaReceber arise outside the try and keep their own text.
        throw Error(u"Erro ao inserir movimento no Caixas e Bancos! Msg.Original: "_s +
                    errorMessage(e));
    }
    tx.commit();
}

void CancelaBoletosRecebidos(db::Database &db, int company, const QString &apelido,
                             const QString &motivo, const QList<TituloViagem> &titulos)
{
    // Titles are handled one after another, and each boleto is committed before the next is looked
    // at. If the second of three is refused, the first stays cancelled and the third is not tried.
    for (const TituloViagem &t : titulos) {
        if (t.bolId <= 0)
            continue;
        const QString id = QString::number(t.bolId);
        // The flag and the registration occurrence are those loaded with the title list, not read
        // again here. Both refusals come before the transaction opens, so a refused boleto is not
        // touched.
        if (t.bolFlag == u"1"_s)
            throw Error(u"Boleto nº"_s + id + u" está liquidado, "_s +
                        u" cancelamento não permitido! Processo de baixa automática cancelado!"_s);
        if (t.ocoReg == u"02"_s)
            throw Error(u"Providenciar cancelamento do boleto nº"_s + id +
                        u" junto ao Banco: Cobrança Registrada. Processo de baixa automática"
                        " cancelado!"_s);
        // Both procedures run in one transaction: should the second fail, the first one's work on
        // the registered collection is not committed on its own. Each has its own try so that the
        // message tells which step failed.
        db::Transaction tx(db);
        try {
            SP_ERP_CANCELAOCOREG(db, t.bolId, company);
        } catch (const std::exception &e) {
            throw Error(u"Erro ao cancelar cobrança registrada do boleto nº "_s + id +
                        u" ! Msg.Original: "_s + errorMessage(e));
        }
        try {
            SP_ERP_CANCELARBOLETO(db, {.PCOD_EMP = company,
                                       .PNOSSONUMERO = id,
                                       .PDATA_CANCEL = db::DataHoraServidor(db),
                                       .PUSUARIO_CANCEL = apelido,
                                       .PMOTIVO_CANCEL = motivo.trimmed()});
        } catch (const std::exception &e) {
            throw Error(u"Erro ao cancelar nº "_s + id + u" ! Msg.Original: "_s + errorMessage(e));
        }
        tx.commit();
    }
}

} // namespace tarvo::receivables
