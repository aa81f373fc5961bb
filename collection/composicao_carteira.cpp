#include "collection/composicao_carteira.h"

#include "collection/leitura_faixa.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

// Both lists read each table alone, once, by the range of the keys of the one before it:
// joined, a database never analysed read the company's titles, customers and boletos through
// an index led by the company once per instalment. The instalments' columns, in this order.
const QString colunasParcela =
    u"SELECT P.COD_EMP, P.COD_DIV, P.TITULO, P.TIPO, P.SERIE, P.PARCELA, P.DT_VECTO, P.VR_PAR,"
    " P.BOLID, P.BANCOB, P.CARCOB FROM CR_PARCELAS P WHERE P.COD_EMP = ?"_s;
enum ColunaParcela {
    pDiv = 1,
    pTitulo,
    pTipo,
    pSerie,
    pParcela,
    pVecto,
    pValor,
    pBolid,
    pBanco,
    pCarteira
};

// A CHAR column without the blanks it is padded with, as PostgreSQL compares it.
QString semBrancos(const QVariant &v)
{
    QString t = v.toString();
    while (t.endsWith(u' '))
        t.chop(1);
    return t;
}

QString chaveDe(std::initializer_list<QVariant> valores)
{
    QStringList out;
    for (const QVariant &v : valores)
        out << semBrancos(v);
    return out.join(u'\x1f');
}

// An instalment with its title (COD_CLI, DATA, COD_PAGTO, OPERACAO), its payment condition's
// portfolio link (COD_BAN, COD_CAR, VLR_MIN_EMI) and its boleto (DT_EMISSAO, VLR_BOLETO,
// SEUNUMERO, COD_BAN, COD_CAR), the last two null where it has none.
struct Linha {
    const QVariantList &p;
    const QVariantList &t;
    const QVariantList *ligacao;
    const QVariantList *boleto;
    QString nomeFantasia;
};

// How a list reads and keeps its rows: `aceita` sees each instalment that has its title and
// customer, with the links the list requires.
struct Leitura {
    QString sql; // colunasParcela and more conditions on P
    QVariantList params;
    bool ligacaoObrigatoria = false;
    bool boletoObrigatorio = false;
    std::function<bool(const Linha &)> aceita;
    std::function<std::pair<QVariant, QVariant>(const Linha &)> bancoCarteira;
};

ParcelaComposicao composta(const Linha &l, const std::pair<QVariant, QVariant> &bancoCarteira)
{
    ParcelaComposicao p;
    p.codEmp = l.p.at(0).toInt();
    p.codDiv = l.p.at(pDiv).toInt();
    p.titulo = l.p.at(pTitulo).toString().trimmed();
    p.tipo = l.p.at(pTipo).toString().trimmed();
    p.serie = l.p.at(pSerie).toString().trimmed();
    p.parcela = l.p.at(pParcela).toInt();
    p.dtVecto = l.p.at(pVecto).isNull() ? QDate() : db::toDate(l.p.at(pVecto));
    const QVariant dataTitulo = l.t.at(1);
    p.data = dataTitulo.isNull() ? QDate() : db::toDate(dataTitulo);
    const QVariant emissao = l.boleto && !l.boleto->at(0).isNull() ? l.boleto->at(0) : dataTitulo;
    p.dtEmissao = emissao.isNull() ? QDate() : db::toDate(emissao);
    const QVariant valorBoleto = l.boleto ? l.boleto->at(1) : QVariant();
    p.vrPar = ArredondaValor(
        (l.p.at(pBolid).isNull() || valorBoleto.isNull() ? l.p.at(pValor) : valorBoleto).toDouble(),
        2);
    p.codBan = bancoCarteira.first.toString().trimmed();
    p.codCar = bancoCarteira.second.toString().trimmed();
    p.vlrMinEmi = l.ligacao ? l.ligacao->at(2).toDouble() : 0.0;
    p.nomeFantasia = l.nomeFantasia.trimmed();
    p.bolId = l.p.at(pBolid);
    p.seuNumero = l.boleto ? l.boleto->at(2).toString().trimmed() : QString();
    return p;
}

QList<ParcelaComposicao> lista(db::Database &db, int empresa, const Leitura &leitura)
{
    QList<QVariantList> parcelas;
    QSqlQuery q = db.exec(leitura.sql, leitura.params);
    db::forEachRow(q, [&](QVariantList &&l) { parcelas.append(std::move(l)); });
    QHash<QString, QVariantList> titulos;
    lePelaFaixa(db, empresa,
                 u"SELECT T.COD_DIV, T.TITULO, T.TIPO, T.SERIE, T.COD_CLI, T.DATA, T.COD_PAGTO,"
                 " T.OPERACAO FROM CR_TITULO T WHERE "_s,
                 u"TITULO"_s, 1, codigosDaColuna(parcelas, pTitulo), u"T."_s, [&](QVariantList &&l) {
                     titulos.insert(chaveDe({l.at(0), l.at(1), l.at(2), l.at(3)}), l.mid(4));
                 });
    QHash<int, QString> clientes;
    leClientesPelosCodigos(
        db, empresa, u"SELECT CL.COD_CLI, CL.NOME_FANTASIA FROM TCLIENTES CL WHERE "_s,
        codigosDaColuna(titulos, 0), u"CL"_s,
        [&](QVariantList &&l) { clientes.insert(l.at(0).toInt(), l.at(1).toString()); });
    QHash<QString, QVariantList> ligacoes; // COD_PAGTO, COD_FIL, TIPO -> the link
    QSqlQuery c = db.exec(u"SELECT COD_PAGTO, COD_FIL, TIPO, COD_BAN, COD_CAR, VLR_MIN_EMI FROM"
                          " TCPG_COBRANCA WHERE COD_EMP = ?"_s,
                          {empresa});
    db::forEachRow(c, [&](QVariantList &&l) {
        ligacoes.insert(chaveDe({l.at(0), l.at(1), l.at(2)}), l.mid(3));
    });
    QHash<int, QVariantList> boletos;
    lePelaFaixa(db, empresa,
                 u"SELECT B.NOSSONUMERO, B.DT_EMISSAO, B.VLR_BOLETO, B.SEUNUMERO, B.COD_BAN,"
                 " B.COD_CAR FROM CB_BOLETOCOBRANCA B WHERE "_s,
                 u"NOSSONUMERO"_s, 0, codigosDaColuna(parcelas, pBolid), u"B."_s,
                 [&](QVariantList &&l) { boletos.insert(l.at(0).toInt(), l.mid(1)); });
    QList<ParcelaComposicao> out;
    for (const QVariantList &p : parcelas) {
        const auto t =
            titulos.constFind(chaveDe({p.at(pDiv), p.at(pTitulo), p.at(pTipo), p.at(pSerie)}));
        if (t == titulos.cend() || t->at(0).isNull() || !clientes.contains(t->at(0).toInt()))
            continue;
        const auto k = t->at(2).isNull()
                           ? ligacoes.cend()
                           : ligacoes.constFind(chaveDe({t->at(2), p.at(pDiv), p.at(pTipo)}));
        const auto b =
            p.at(pBolid).isNull() ? boletos.cend() : boletos.constFind(p.at(pBolid).toInt());
        if ((leitura.ligacaoObrigatoria && k == ligacoes.cend()) ||
            (leitura.boletoObrigatorio && b == boletos.cend()))
            continue;
        const Linha l{p, *t, k == ligacoes.cend() ? nullptr : &*k,
                      b == boletos.cend() ? nullptr : &*b, clientes.value(t->at(0).toInt())};
        if (!leitura.aceita || leitura.aceita(l))
            out.append(composta(l, leitura.bancoCarteira(l)));
    }
    return out;
}

// The list's order, then the instalment's key, so rows of equal keys keep one order on both
// engines.
bool antes(const ParcelaComposicao &a, const ParcelaComposicao &b, OrdemComposicao o)
{
    const auto resto = [](const ParcelaComposicao &p) {
        return std::tuple(p.titulo.toLongLong(), p.parcela, p.codDiv, p.tipo, p.serie);
    };
    switch (o) {
    case OrdemComposicao::Vencimento:
        return std::pair(a.dtVecto, resto(a)) < std::pair(b.dtVecto, resto(b));
    case OrdemComposicao::Titulos:
        return resto(a) < resto(b);
    case OrdemComposicao::Boletos:
        break;
    }
    const auto boleto = [](const ParcelaComposicao &p) {
        return p.seuNumero.isEmpty() && !p.bolId.isNull() ? p.bolId.toString() : p.seuNumero;
    };
    return std::pair(boleto(a), resto(a)) < std::pair(boleto(b), resto(b));
}

// The instalment's key, the type trimmed as the lists give it.
const QString chave = u" WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO = ? AND TIPO = ? AND"
                      " SERIE = ? AND PARCELA = ?"_s;

QVariantList valoresChave(const ParcelaComposicao &p)
{
    return {p.codEmp, p.codDiv, p.titulo, p.tipo, p.serie, p.parcela};
}

} // namespace

ParametrosComposicao LeParametrosComposicao(db::Database &db)
{
    ParametrosComposicao out;
    QSqlQuery q = db.exec(u"SELECT DEF_BAN_CAR_BOLETOS, DATA_EMISSAO_BOLETO FROM CR_PARAMETROS"_s);
    if (q.next()) {
        out.defBanCarBoletos = q.value(0).toString().trimmed();
        out.dataEmissaoBoleto = q.value(1).toInt();
    }
    return out;
}

QList<ParcelaComposicao> ParcelasDisponiveis(db::Database &db, const FiltroComposicao &filtro,
                                             const ParametrosComposicao &parametros)
{
    const bool pelaCondicao = parametros.defBanCarBoletos == u"N"_s;
    Leitura leitura;
    leitura.sql = colunasParcela +
                  u" AND P.DT_PAGTO IS NULL AND P.OCO_REG IS NULL AND P.BANCOB IS NULL AND"
                  " P.CARCOB IS NULL AND P.DT_GER_ARQ_REM IS NULL AND P.DT_CMP_CAR IS NULL"_s;
    leitura.params = {filtro.empresa};
    if (filtro.filial != 0) {
        leitura.sql += u" AND P.COD_DIV = ?"_s;
        leitura.params << filtro.filial;
    }
    leitura.sql +=
        filtro.emissaoInterna ? u" AND P.BOLID IS NOT NULL"_s : u" AND P.BOLID IS NULL"_s;
    leitura.ligacaoObrigatoria = true;
    leitura.boletoObrigatorio = !pelaCondicao;
    // The bank and portfolio: the payment condition's link's, or the boleto's.
    leitura.bancoCarteira = [pelaCondicao](const Linha &l) {
        const QVariantList &o = pelaCondicao ? *l.ligacao : *l.boleto;
        return std::pair(o.at(pelaCondicao ? 0 : 3), o.at(pelaCondicao ? 1 : 4));
    };
    const QDateTime desde(filtro.inicio, QTime(0, 0));
    const QDateTime ate(filtro.fim.addDays(1), QTime(0, 0));
    const QString banco = filtro.banco.trimmed();
    QString carteira = filtro.carteira.trimmed();
    if (carteira == u"000"_s)
        carteira.clear();
    const bool pelaEmissao = parametros.dataEmissaoBoleto != 0;
    leitura.aceita = [&](const Linha &l) {
        if (semBrancos(l.t.at(3)) != u"E"_s)
            return false;
        const QVariant data = pelaEmissao ? (l.boleto ? l.boleto->at(0) : QVariant()) : l.t.at(1);
        if (data.isNull() || db::toDateTime(data) < desde || !(db::toDateTime(data) < ate))
            return false;
        const auto [b, c] = leitura.bancoCarteira(l);
        return (banco.isEmpty() || semBrancos(b) == banco) &&
               (carteira.isEmpty() || semBrancos(c) == carteira);
    };
    QList<ParcelaComposicao> out = lista(db, filtro.empresa, leitura);
    std::sort(out.begin(), out.end(),
              [o = filtro.ordem](const ParcelaComposicao &a, const ParcelaComposicao &b) {
                  return antes(a, b, o);
              });
    return out;
}

QList<ParcelaComposicao> ParcelasCobranca(db::Database &db, int empresa, const QString &banco,
                                          const QString &carteira,
                                          const ParametrosComposicao &parametros,
                                          bool assistenteAberto)
{
    Leitura leitura;
    leitura.sql = colunasParcela + u" AND P.OCO_REG IS NULL AND P.BANCOB = ? AND P.CARCOB = ? AND"
                                   " P.DT_CMP_CAR IS NOT NULL AND P.DT_GER_ARQ_REM IS NULL"_s;
    if (!assistenteAberto)
        leitura.sql += u" AND P.TIPO IN ('PD', 'NF')"_s;
    leitura.sql += u" ORDER BY P.DT_VECTO, P.TITULO, P.COD_DIV, P.TIPO, P.SERIE, P.PARCELA"_s;
    leitura.params = {empresa, banco.trimmed(), carteira.trimmed()};
    leitura.boletoObrigatorio = parametros.defBanCarBoletos != u"N"_s;
    leitura.bancoCarteira = [](const Linha &l) {
        return std::pair(l.p.at(pBanco), l.p.at(pCarteira));
    };
    return lista(db, empresa, leitura);
}

bool BancoCobrancaCadastrado(db::Database &db, int empresa, const QString &banco)
{
    return db.exec(u"SELECT 1 FROM CB_CARCOB WHERE COD_EMP = ? AND COD_BAN = ? LIMIT 1"_s,
                   {empresa, banco.trimmed()})
        .next();
}

bool ComporParcela(db::Database &db, const ParcelaComposicao &p, const QString &banco,
                   const QString &carteira)
{
    // Written only while still available: a second workstation's move of the same instalment
    // changes nothing and is reported.
    return db.write(u"UPDATE CR_PARCELAS SET BANCOB = ?, CARCOB = ?, DT_CMP_CAR = ?"_s + chave +
                        u" AND BANCOB IS NULL AND CARCOB IS NULL AND DT_CMP_CAR IS NULL AND"
                        " DT_GER_ARQ_REM IS NULL AND OCO_REG IS NULL AND DT_PAGTO IS NULL"_s,
                    QVariantList{banco.trimmed(), carteira.trimmed(), db::DataServidor(db)} +
                        valoresChave(p)) > 0;
}

bool RetirarParcela(db::Database &db, const ParcelaComposicao &p, const QString &banco,
                    const QString &carteira)
{
    return db.write(u"UPDATE CR_PARCELAS SET BANCOB = NULL, CARCOB = NULL, DT_CMP_CAR = NULL"_s +
                        chave +
                        u" AND BANCOB = ? AND CARCOB = ? AND DT_GER_ARQ_REM IS NULL AND"
                        " OCO_REG IS NULL"_s,
                    valoresChave(p) + QVariantList{banco.trimmed(), carteira.trimmed()}) > 0;
}

ResultadoComposicao MoverTodas(db::Database &db, const QList<ParcelaComposicao> &parcelas,
                               const QString &banco, const QString &carteira, bool abaixo)
{
    ResultadoComposicao out;
    db::Transaction tx(db);
    for (const ParcelaComposicao &p : parcelas) {
        const bool movida = abaixo ? ComporParcela(db, p, banco, carteira)
                                   : RetirarParcela(db, p, banco, carteira);
        if (movida)
            ++out.movidas;
        else
            out.recusadas.append(p);
    }
    tx.commit();
    return out;
}

QString MensagemParcelasRecusadas(const QList<ParcelaComposicao> &recusadas)
{
    QStringList nomes;
    for (const ParcelaComposicao &p : recusadas)
        nomes << u"%1/%2 (%3)"_s.arg(p.titulo).arg(p.parcela).arg(p.tipo);
    return u"A(s) parcela(s) abaixo foi(ram) alterada(s) por outro usuário e não foi(ram)"
           " movida(s):\r"_s +
           nomes.join(u"\r"_s);
}

} // namespace tarvo::receivables
