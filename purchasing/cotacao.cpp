#include "purchasing/cotacao.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "purchasing/leitura_por_chaves.h"
#include "purchasing/numeracao_compras.h"

#include <QSqlQuery>

#include <cmath>

namespace tarvo::purchasing {

namespace {


QString S(const char *text)
{
    return QString::fromUtf8(text);
}

QString sn(bool valor)
{
    return valor ? S("S") : S("N");
}

double porUnidade(double total, double qtd, int casas)
{
    return qtd == 0 ? 0 : ArredondaValor(total / qtd, casas);
}

// Whole part of a value of zero or more longer than `digitos` digits.
bool excede(double valor, int digitos)
{
    return valor >= 0 && std::floor(valor) >= std::pow(10.0, digitos);
}

QString msgLimite(const char *rotulo)
{
    return S("Valor não pode ser maior que 9.999.999.999.999,99 para ") + S(rotulo);
}

QString comPasso(const char *passo, const std::exception &e)
{
    return S("Erro ao processar escolha do fornecedor! tente novamente. (") + S(passo) +
           S(")\rMsg. Orig.: ") + errorMessage(e);
}

// The buyer's batch, within the branches a user with HABVISFIL 'S' may see: company, batch,
// buyer, user, user.
const char *const kLoteDoComprador =
    "SELECT L.COD_DIV, L.COD_COMPRADOR, L.STATUS FROM CC_LOTE_COTA L WHERE L.COD_EMP = ? AND "
    "L.COD_LOTE_COTA = ? AND L.COD_COMPRADOR = ? AND (COALESCE((SELECT U.HABVISFIL FROM "
    "TUSUARIOS U WHERE U.COD_EMPRESA = L.COD_EMP AND U.COD_USER = ?), 'N') <> 'S' OR EXISTS "
    "(SELECT 1 FROM TUSUARIOS_VISFILIAL V WHERE V.COD_EMP = L.COD_EMP AND V.COD_USER = ? AND "
    "V.COD_DIV = L.COD_DIV))";

QVariant data(const QDate &d)
{
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
}

// Every value at its column's scale, so that both engines keep the same digits.
ItemCotacao naEscala(ItemCotacao i)
{
    for (double *v : {&i.vrUnit, &i.vrTotal, &i.vrLiqXQtd, &i.vrLiqTotal})
        *v = ArredondaValor(*v, 10);
    for (double *v : {&i.qtd, &i.qtdTolerancia})
        *v = ArredondaValor(*v, 3);
    for (double *v : {&i.vrIpi, &i.vrIcms, &i.vrIcmsSt, &i.vrPis, &i.vrCofins, &i.vrTotalImposto,
                      &i.vrFrete, &i.vrEmbalagem, &i.vrDesconto, &i.vrDiferXQtd, &i.vrDiferTotal})
        *v = ArredondaValor(*v, 2);
    return i;
}

void insereItem(db::Database &db, const Cotacao &c, const ItemCotacao &item)
{
    const ItemCotacao i = naEscala(item);
    db.exec(S("INSERT INTO CC_COTACAO_ITEM (COD_EMP, COD_COTACAO, ITEM, COD_PROD, COD_PROD_FORN, "
              "UNID, QTD, VR_UNIT, QTD_TOLERANCIA, VR_TOTAL, VR_IPI, ONERA_IPI, VR_ICMS, "
              "ONERA_ICMS, VR_ICMS_ST, ONERA_ST, VR_PIS, ONERA_PIS, VR_COFINS, ONERA_COFINS, "
              "VR_TOTAL_IMPOSTO, VR_FRETE, VR_EMBALAGEM, VR_DESCONTO, VR_DIFERXQTD, "
              "VR_DIFER_TOTAL, VR_LIQXQTD, VR_LIQ_TOTAL, CANCELADO, MOTIVO_CANC_ITEM, "
              "COD_USER_CANC_ITEM, USUARIO_CANC_ITEM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
              "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {c.empresa, c.cotacao, i.item, i.codProd, i.codProdForn, i.unid, i.qtd, i.vrUnit,
             i.qtdTolerancia, i.vrTotal, i.vrIpi, sn(i.oneraIpi), i.vrIcms, sn(i.oneraIcms),
             i.vrIcmsSt, sn(i.oneraSt), i.vrPis, sn(i.oneraPis), i.vrCofins, sn(i.oneraCofins),
             i.vrTotalImposto, i.vrFrete, i.vrEmbalagem, i.vrDesconto, i.vrDiferXQtd,
             i.vrDiferTotal, i.vrLiqXQtd, i.vrLiqTotal, sn(i.cancelado),
             i.cancelado ? QVariant(i.motivoCanc.trimmed()) : QVariant(),
             i.cancelado ? QVariant(i.codUserCanc) : QVariant(),
             i.cancelado ? QVariant(i.usuarioCanc) : QVariant()});
}

QVariantList valoresCabecalho(const Cotacao &c)
{
    return {c.filial,      c.lote,           c.comprador,   c.fornecedor,      data(c.data),
            data(c.validade), c.cpg,         data(c.previsaoEntrega), c.vrTotal, c.vrFrete,
            c.vrDesconto,  c.vrEmbalagem,    c.vrIpi,       c.vrIcms,          c.vrIcmsSt,
            c.vrPis,       c.vrCofins,       c.vrTotalImposto, c.vrTotalLiq,   c.vrTotalDifer,
            c.fretePorConta};
}

const char *const kColunasCabecalho =
    "COD_DIV, COD_LOTE_COTA, COD_COMPRADOR, COD_FORN, DATA, DATA_VALIDADE, CPG, "
    "DATA_PREV_ENTREGA, VR_TOTAL, VR_FRETE, VR_DESCONTO, VR_EMBALAGEM, VR_IPI, VR_ICMS, "
    "VR_ICMS_ST, VR_PIS, VR_COFINS, VR_TOTAL_IMPOSTO, VR_TOTAL_LIQ, VR_TOTAL_DIFER, "
    "FRETE_POR_CONTA";

// Writes the header: a new one numbered here with its creation columns, an altered one only
// while still at FLAG 0 (the refusal's message otherwise).
QString gravaCabecalho(db::Database &db, Cotacao &c, const UsuarioCotacao &u)
{
    const QDateTime agora = db.serverDateTime();
    QVariantList valores = valoresCabecalho(c);
    if (c.cotacao == 0) {
        c.cotacao = app::ProximoCodigo(db, S("COD_COTACAO"), S("CC_COTACAO"));
        valores << c.empresa << c.cotacao << agora << u.nome << u.codUser;
        db.exec(S("INSERT INTO CC_COTACAO (") + S(kColunasCabecalho) +
                    S(", COD_EMP, COD_COTACAO, DATA_CADASTRO, USUARIO_CADASTRO, "
                      "COD_USER_CADASTRO, FLAG) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                      "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                valores);
        return {};
    }
    QSqlQuery linha = db::lockRows(
        db, S("SELECT FLAG FROM CC_COTACAO WHERE COD_EMP = ? AND COD_COTACAO = ?"),
        {c.empresa, c.cotacao});
    if (!linha.next() || linha.value(0).toInt() != CotacaoValida)
        return S("Alteração só é permitida para cotação com status igual a \"Válida\"");
    QString sets = S(kColunasCabecalho).replace(S(","), S(" = ?,")) + S(" = ?");
    valores << agora << u.nome << u.codUser << c.empresa << c.cotacao;
    db.exec(S("UPDATE CC_COTACAO SET ") + sets +
                S(", DATA_ALTERACAO = ?, USUARIO_ALTERACAO = ?, COD_USER_ALTERACAO = ? WHERE "
                  "COD_EMP = ? AND COD_COTACAO = ?"),
            valores);
    db.exec(S("DELETE FROM CC_COTACAO_ITEM WHERE COD_EMP = ? AND COD_COTACAO = ?"),
            {c.empresa, c.cotacao});
    return {};
}

QString validaCabecalho(const Cotacao &c, const QList<ItemCotacao> &itens)
{
    if (c.fornecedor == 0)
        return S("Informe o fornecedor");
    if (c.cpg == 0)
        return S("Informe a condição de pagamento");
    if (c.lote == 0)
        return S("Informe o lote de cotação");
    if (c.validade.isValid() && c.data > c.validade)
        return S("Data de Validade não pode ser menor que a data de cadastro");
    if (c.previsaoEntrega.isValid() && c.data > c.previsaoEntrega)
        return S("Previsão de Entrega não pode ser menor que a data de cadastro");
    if (itens.isEmpty())
        return S("Não é possível salvar cotação sem itens!");
    return {};
}

// The header of the order and its number (step 04).
int geraPedido(db::Database &db, const QSqlQuery &cot)
{
    const QVariant vendedor =
        db.scalar(S("SELECT VENDEDOR FROM TFORNECEDOR WHERE COD_EMP = ? AND COD_FORN = ?"),
                  {cot.value(S("COD_EMP")), cot.value(S("COD_FORN"))});
    PedidoGerado p;
    p.empresa = cot.value(S("COD_EMP")).toInt();
    p.valor = cot.value(S("VR_TOTAL_LIQ")).toDouble();
    p.fornecedor = cot.value(S("COD_FORN")).toInt();
    p.comprador = cot.value(S("COD_COMPRADOR")).toInt();
    p.cpg = cot.value(S("CPG")).toInt();
    p.filial = cot.value(S("COD_DIV")).toInt();
    p.vendedor = vendedor.toString().trimmed();
    p.previsaoEntrega = cot.value(S("DATA_PREV_ENTREGA")).toDateTime();
    return InserePedidoGerado(db, p);
}

struct ItemEscolhido {
    int posicao = 0;
    int codProd = 0;
    QString descricao;
    QString unid;
    double qtd = 0;
    double vrLiqXQtd = 0;
    double vrLiqTotal = 0;
};

QList<ItemEscolhido> itensEscolhidos(db::Database &db, int empresa, int cotacao)
{
    // The product's company is no constant of its (+ 0): bound to the item's, PostgreSQL on a
    // database never analysed reads the company's products again for each item.
    QSqlQuery q = db.exec(S("SELECT I.COD_PROD, P.DESCRICAO, I.UNID, I.QTD, I.VR_LIQXQTD, "
                            "I.VR_LIQ_TOTAL, I.CANCELADO FROM CC_COTACAO_ITEM I LEFT JOIN "
                            "CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP + 0 AND P.COD_PROD = "
                            "I.COD_PROD "
                            "WHERE I.COD_EMP = ? AND I.COD_COTACAO = ? ORDER BY I.ITEM"),
                          {empresa, cotacao});
    QList<ItemEscolhido> itens;
    int posicao = 0;
    while (q.next()) {
        ++posicao; // cancelled items keep their place
        if (q.value(6).toString() == S("S"))
            continue;
        itens << ItemEscolhido{posicao,
                               q.value(0).toInt(),
                               q.value(1).toString(),
                               q.value(2).toString().trimmed(),
                               q.value(3).toDouble(),
                               q.value(4).toDouble(),
                               q.value(5).toDouble()};
    }
    return itens;
}

template <class T>
QVariant ouNulo(const std::optional<T> &v)
{
    return v ? QVariant(*v) : QVariant();
}

} // namespace

QString DescricaoFlagCotacao(int flag)
{
    switch (flag) {
    case CotacaoValida:
        return S("COTAÇÃO VÁLIDA");
    case CotacaoDescartada:
        return S("COTAÇÃO DESCARTADA");
    case CotacaoEmEscolha:
        return S("COTAÇÃO EM ESCOLHA");
    case CotacaoEscolhida:
        return S("COTAÇÃO ESCOLHIDA");
    case CotacaoCancelada:
        return S("COTAÇÃO CANCELADA");
    default:
        return {};
    }
}

void CalculaTotalItemCotacao(ItemCotacao &i)
{
    i.vrTotal = ArredondaValor(i.qtd * i.vrUnit, 10);
}

void CalculaUnitarioItemCotacao(ItemCotacao &i)
{
    i.vrUnit = porUnidade(i.vrTotal, i.qtd, 10);
}

void CalculaImpostosItemCotacao(ItemCotacao &i)
{
    double total = 0;
    for (const auto &[onera, valor] : {std::pair{i.oneraIpi, i.vrIpi}, {i.oneraIcms, i.vrIcms},
                                       {i.oneraSt, i.vrIcmsSt}, {i.oneraPis, i.vrPis},
                                       {i.oneraCofins, i.vrCofins}})
        if (onera)
            total = ArredondaValor(total + valor, 2);
    i.vrTotalImposto = total;
}

void CalculaDiferencaItemCotacao(ItemCotacao &i)
{
    i.vrDiferTotal =
        ArredondaValor(i.vrTotalImposto + i.vrFrete + i.vrEmbalagem - i.vrDesconto, 2);
    i.vrDiferXQtd = porUnidade(i.vrDiferTotal, i.qtd, 2);
}

void CalculaLiquidoItemCotacao(ItemCotacao &i)
{
    i.vrLiqTotal = ArredondaValor(
        i.vrTotal + i.vrTotalImposto + i.vrFrete + i.vrEmbalagem - i.vrDesconto, 10);
    i.vrLiqXQtd = porUnidade(i.vrLiqTotal, i.qtd, 10);
}

void RecalculaItemCotacao(ItemCotacao &i, CampoCotacao campo)
{
    switch (campo) {
    case CampoCotacao::Unitario:
        CalculaTotalItemCotacao(i);
        break;
    case CampoCotacao::Total:
        CalculaUnitarioItemCotacao(i);
        break;
    case CampoCotacao::Imposto:
        CalculaImpostosItemCotacao(i);
        break;
    case CampoCotacao::Despesa:
        break;
    }
    CalculaDiferencaItemCotacao(i);
    CalculaLiquidoItemCotacao(i);
}

QString ValidaItemCotacao(const ItemCotacao &i)
{
    const std::pair<const char *, double> valores[] = {
        {"Vr. Unitário", i.vrUnit},        {"Vr. Total", i.vrTotal},
        {"Vr. IPI", i.vrIpi},              {"Vr. ICMS", i.vrIcms},
        {"Vr. ICMS ST", i.vrIcmsSt},       {"Vr. PIS", i.vrPis},
        {"Vr. COFINS", i.vrCofins},        {"Vr. Imposto", i.vrTotalImposto},
        {"Vr. Frete", i.vrFrete},          {"Vr. Embalagem", i.vrEmbalagem},
        {"Vr. Difer. Total", i.vrDiferTotal}, {"Vr. Líq. Total", i.vrLiqTotal},
        {"Vr. Desconto", i.vrDesconto}};
    for (const auto &[rotulo, valor] : valores)
        if (excede(valor, 13))
            return msgLimite(rotulo);
    if (excede(i.qtd, 12))
        return msgLimite("Qtd.");
    if (excede(i.qtdTolerancia, 12))
        return msgLimite("Qtd. Tolerância");
    if (i.cancelado) {
        const QString motivo = i.motivoCanc.trimmed();
        if (motivo.isEmpty())
            return S("Informe o motivo do cancelamento!");
        if (motivo.size() <= 15)
            return S("Motivo do cancelamento deve ter mais de 15 caracteres!");
    }
    return {};
}

void CalculaTotaisCotacao(Cotacao &c, const QList<ItemCotacao> &itens)
{
    Cotacao t = c;
    t.vrFrete = t.vrEmbalagem = t.vrDesconto = t.vrIpi = t.vrIcms = t.vrIcmsSt = t.vrPis =
        t.vrCofins = t.vrTotal = t.vrTotalImposto = t.vrTotalLiq = t.vrTotalDifer = 0;
    for (const ItemCotacao &i : itens) {
        if (i.cancelado)
            continue;
        t.vrFrete += i.vrFrete;
        t.vrEmbalagem += i.vrEmbalagem;
        t.vrDesconto += i.vrDesconto;
        t.vrIpi += i.vrIpi;
        t.vrIcms += i.vrIcms;
        t.vrIcmsSt += i.vrIcmsSt;
        t.vrPis += i.vrPis;
        t.vrCofins += i.vrCofins;
        t.vrTotal += i.vrTotal;
        t.vrTotalImposto += i.vrTotalImposto;
        t.vrTotalLiq += i.vrLiqTotal;
        t.vrTotalDifer += i.vrDiferTotal;
    }
    // Sums of values already rounded: only the binary noise of the additions goes.
    for (double *v : {&t.vrTotal, &t.vrTotalImposto})
        *v = ArredondaValor(*v, 10);
    // The header's money columns keep 2 places: the net total is the order's value.
    for (double *v : {&t.vrFrete, &t.vrEmbalagem, &t.vrDesconto, &t.vrIpi, &t.vrIcms,
                      &t.vrIcmsSt, &t.vrPis, &t.vrCofins, &t.vrTotalDifer, &t.vrTotalImposto,
                      &t.vrTotalLiq})
        *v = ArredondaValor(*v, 2);
    c = t;
}

QString msgLoteNaoEncontrado()
{
    return S("Lote informado não encontrado!");
}

std::optional<LoteParaCotacao> LeLoteParaCotacao(db::Database &db, int empresa, int lote,
                                                 int comprador, int codUser, bool somenteAbertos)
{
    QString sql = S(kLoteDoComprador);
    if (somenteAbertos)
        sql += S(" AND L.STATUS IN (0, 1)");
    QSqlQuery q = db.exec(sql, {empresa, lote, comprador, codUser, codUser});
    if (!q.next())
        return std::nullopt;
    LoteParaCotacao r{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), {}};
    QSqlQuery itens = db.exec(S("SELECT COD_PROD, UNID, QTD FROM CC_LOTE_COTA_ITEM WHERE "
                                "COD_EMP = ? AND COD_LOTE_COTA = ? ORDER BY ITEM"),
                              {empresa, lote});
    while (itens.next()) {
        ItemCotacao i;
        i.item = int(r.itens.size()) + 1;
        i.codProd = itens.value(0).toInt();
        i.unid = itens.value(1).toString().trimmed();
        i.qtd = itens.value(2).toDouble();
        r.itens << i;
    }
    return r;
}

FornecedorCotacao LeFornecedorCotacao(db::Database &db, int empresa, int fornecedor,
                                      bool inserindo)
{
    FornecedorCotacao r;
    QSqlQuery q = db.exec(S("SELECT CPG FROM TFORNECEDOR WHERE COD_EMP = ? AND COD_FORN = ?"),
                          {empresa, fornecedor});
    if (!q.next()) {
        r.mensagem = S("Fornecedor não cadastrado!");
        return r;
    }
    r.achado = true;
    r.cpg = q.value(0).toInt();
    if (r.cpg == 0 && inserindo)
        r.mensagem = S("Fornecedor não possui condição de pagamento cadastrada!");
    return r;
}

QString GravaCotacao(db::Database &db, Cotacao &c, QList<ItemCotacao> &itens,
                     const UsuarioCotacao &u)
{
    if (QString erro = validaCabecalho(c, itens); !erro.isEmpty())
        return erro;
    for (const ItemCotacao &i : itens)
        if (QString erro = ValidaItemCotacao(i); !erro.isEmpty())
            return erro;
    CalculaTotaisCotacao(c, itens);
    const int numeroAntes = c.cotacao;
    try {
        db::Transaction tx(db);
        QSqlQuery lote = db::lockRows(
            db, S("SELECT STATUS FROM CC_LOTE_COTA WHERE COD_EMP = ? AND COD_LOTE_COTA = ?"),
            {c.empresa, c.lote});
        // A new quotation only while the batch is still open to quotations.
        if (!lote.next() || (c.cotacao == 0 && lote.value(0).toInt() > 1))
            return msgLoteNaoEncontrado();
        const int status = lote.value(0).toInt();
        if (QString erro = gravaCabecalho(db, c, u); !erro.isEmpty()) {
            tx.rollback();
            return erro;
        }
        for (const ItemCotacao &i : itens) {
            if (!i.cancelado)
                db.exec(S("UPDATE CC_REQ_ITEM SET STATUS_COTACAO = 3 WHERE COD_EMP = ? AND "
                          "COD_PROD = ? AND COD_LOTE_COTA = ?"),
                        {c.empresa, i.codProd, c.lote});
            insereItem(db, c, i);
        }
        if (status == 0)
            db.exec(S("UPDATE CC_LOTE_COTA SET STATUS = 1 WHERE COD_EMP = ? AND "
                      "COD_LOTE_COTA = ?"),
                    {c.empresa, c.lote});
        tx.commit();
    } catch (const std::exception &e) {
        c.cotacao = numeroAntes;
        return S("Erro ao gravar cotação. Tente novamente!\r\rMsg. Orig.: ") + errorMessage(e);
    }
    return {};
}

QString ExcluiCotacao(db::Database &db, int empresa, int cotacao)
{
    db::Transaction tx(db);
    QSqlQuery linha = db::lockRows(
        db, S("SELECT FLAG FROM CC_COTACAO WHERE COD_EMP = ? AND COD_COTACAO = ?"),
        {empresa, cotacao});
    if (!linha.next() || linha.value(0).toInt() != CotacaoValida)
        return S("Só é permitida exclusão para cotação com status \"Válida\"!");
    db.exec(S("DELETE FROM CC_COTACAO_ITEM WHERE COD_EMP = ? AND COD_COTACAO = ?"),
            {empresa, cotacao});
    db.exec(S("DELETE FROM CC_COTACAO WHERE COD_EMP = ? AND COD_COTACAO = ?"),
            {empresa, cotacao});
    tx.commit();
    return {};
}

std::optional<int> FilialLoteParaEscolha(db::Database &db, int empresa, int lote, int comprador,
                                         int codUser)
{
    QSqlQuery q = db.exec(S(kLoteDoComprador) + S(" AND L.STATUS = 1"),
                          {empresa, lote, comprador, codUser, codUser});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

QString SqlCotacoesLote(const db::Database &db, int empresa, int filial, int lote, int flag,
                        int comprador, QVariantList &valores)
{
    // The supplier by its code's index (FornecedorDaLinha).
    QString sql = S("SELECT C.*, F.RAZAO_SOCIAL, F.FANTASIA, T.DESCRICAO AS DESC_CPG FROM "
                    "CC_COTACAO C LEFT JOIN TFORNECEDOR F ON ") +
                  FornecedorDaLinha(db, S("C")) +
                  S(" LEFT JOIN TCPG T ON "
                    "T.COD_EMP = C.COD_EMP AND T.COD_PAGTO = C.CPG WHERE C.COD_EMP = ? AND "
                    "C.COD_DIV = ? AND C.COD_LOTE_COTA = ? AND C.FLAG = ?");
    valores << empresa << filial << lote << flag;
    if (comprador != 0) {
        sql += S(" AND C.COD_COMPRADOR = ?");
        valores << comprador;
    }
    return sql + S(" ORDER BY C.COD_COTACAO");
}

QString SqlCotacoesEscolhidas(const FiltroCotacoesEscolhidas &f, QVariantList &valores)
{
    QString sql = S("SELECT 0 AS EXPAND, C.* FROM CC_COTACAO C WHERE C.COD_EMP = ? AND "
                    "C.COD_DIV = ? AND C.COD_FORN = ? AND C.COD_COMPRADOR = ? AND C.FLAG = 3");
    valores << f.empresa << f.filial << f.fornecedor << f.comprador;
    if (f.porPeriodo) {
        sql += S(" AND C.DATA >= ? AND C.DATA < ?");
        valores << QDateTime(f.inicio, QTime(0, 0)) << QDateTime(f.fim.addDays(1), QTime(0, 0));
    } else if (f.semelhanca) {
        sql += S(" AND CAST(C.COD_COTACAO AS VARCHAR(20))") + db::likeOperator();
        valores << db::likeContains(f.texto.trimmed());
    } else {
        // An exact number goes to the key as a number, so the index serves it.
        bool numero = false;
        const qlonglong codigo = f.texto.trimmed().toLongLong(&numero);
        sql += numero ? S(" AND C.COD_COTACAO = ?") : S(" AND 1 = 0");
        if (numero)
            valores << codigo;
    }
    return sql + S(" ORDER BY C.COD_COTACAO");
}

void AtualizaFlagCotacao(db::Database &db, int empresa, int cotacao, int flag)
{
    db.exec(S("UPDATE CC_COTACAO SET FLAG = ? WHERE COD_EMP = ? AND COD_COTACAO = ?"),
            {flag, empresa, cotacao});
}

QString VerificaValidadeCotacao(db::Database &db, int empresa, int cotacao)
{
    QSqlQuery q = db.exec(S("SELECT DATA_VALIDADE, FLAG FROM CC_COTACAO WHERE COD_EMP = ? AND "
                            "COD_COTACAO = ?"),
                          {empresa, cotacao});
    if (!q.next())
        return {};
    const int flag = q.value(1).toInt();
    const QDate validade = q.value(0).toDateTime().date();
    if ((flag == CotacaoValida || flag == CotacaoEmEscolha) &&
        db.serverDateTime().date() > validade)
        return S("Cotação ") + QString::number(cotacao) + S(" está vencida. Operação cancelada!");
    return {};
}

QString ValidaMotivoEscolha(const QString &motivo)
{
    const QString texto = motivo.trimmed();
    if (texto.isEmpty())
        return S("Informe o motivo da escolha!");
    if (texto.size() <= 14)
        return S("Motivo da escolha deve ter pelo menos 15 caracteres!");
    return {};
}

ResultadoEscolha ConfirmaEscolhaFornecedor(db::Database &db, int empresa, int cotacao,
                                           const QString &motivo, const UsuarioCotacao &u)
{
    ResultadoEscolha r;
    std::optional<db::Transaction> tx;
    try {
        tx.emplace(db);
    } catch (const std::exception &e) {
        r.erro = S("Erro ao iniciar transação do lote. Tente novamente!\r\rMsg. Orig.: ") +
                 errorMessage(e);
        return r;
    }
    QSqlQuery cot = db::lockRows(db, S("SELECT * FROM CC_COTACAO WHERE COD_EMP = ? AND "
                                       "COD_COTACAO = ?"),
                                 {empresa, cotacao});
    if (!cot.next() || cot.value(S("FLAG")).toInt() != CotacaoEmEscolha) {
        r.erro = S("Cotação ") + QString::number(cotacao) +
                 S(" não está mais em escolha. Recarregue o lote.");
        return r;
    }
    const int lote = cot.value(S("COD_LOTE_COTA")).toInt();
    QSqlQuery status = db::lockRows(
        db, S("SELECT STATUS FROM CC_LOTE_COTA WHERE COD_EMP = ? AND COD_LOTE_COTA = ?"),
        {empresa, lote});
    if (!status.next() || status.value(0).toInt() != 1) {
        r.erro = S("O fornecedor deste lote já foi escolhido por outro usuário.");
        return r;
    }
    const char *passo = "01";
    try {
        db.exec(S("UPDATE CC_COTACAO SET USUARIO_ESC_FORN = ?, DT_HR_ESC_FORN = ?, "
                  "COD_USER_ESC_FORN = ?, MOTIVO_ESC_FORN = ?, FLAG = 3 WHERE COD_EMP = ? AND "
                  "COD_COTACAO = ?"),
                {u.nome, db.serverDateTime(), u.codUser, motivo.trimmed(), empresa, cotacao});
        passo = "02";
        db.exec(S("UPDATE CC_COTACAO SET FLAG = 1 WHERE COD_EMP = ? AND COD_LOTE_COTA = ? AND "
                  "FLAG = 0"),
                {empresa, lote});
        passo = "03";
        db.exec(S("UPDATE CC_LOTE_COTA SET STATUS = 2 WHERE COD_EMP = ? AND COD_LOTE_COTA = ?"),
                {empresa, lote});
        passo = "04";
        const int pedido = geraPedido(db, cot);
        passo = "05";
        const QList<ItemEscolhido> itens = itensEscolhidos(db, empresa, cotacao);
        for (const ItemEscolhido &i : itens)
            InsereItemPedidoGerado(db, empresa, pedido,
                                   {i.posicao, QString::number(i.codProd), i.descricao, i.unid,
                                    i.qtd, i.vrLiqXQtd, i.vrLiqTotal});
        // The linking step reports itself as the item step, as the message always did.
        for (const ItemEscolhido &i : itens)
            db.exec(S("UPDATE CC_REQ_ITEM SET PD_COMPRA_COD = ?, STATUS_COTACAO = 5 WHERE "
                      "COD_EMP = ? AND COD_PROD = ? AND COD_LOTE_COTA = ?"),
                    {pedido, empresa, i.codProd, lote});
        r.pedido = pedido;
    } catch (const std::exception &e) {
        r.erro = comPasso(passo, e);
        return r;
    }
    try {
        tx->commit();
    } catch (const std::exception &e) {
        r.pedido = 0;
        r.erro = S("Erro ao realizar COMMIT dos processos. Tente novamente!\r\rMsg. Orig.: ") +
                 errorMessage(e);
    }
    return r;
}

SP_ERP_INSERE_CC_PEDIDO_Result SP_ERP_INSERE_CC_PEDIDO(db::Database &db,
                                                       const SP_ERP_INSERE_CC_PEDIDO_Args &args)
{
    db::Transaction tx(db);
    const int pedido = ProximoCodigoPedidoCompra(db);
    db.exec(S("INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, VALOR, COD_FORN, COD_COMPRADOR, "
              "COD_CPG, OBS, COD_DIV, SITUACAO, FLAG, VENDEDOR, PREV_ENTREGA, TIPO_GER_PD, "
              "RECEBTO_PARCIAL, USUARIO_CRIACAO_PARCIAL, DATA_HORA_CRIACAO_PARCIAL) VALUES (?, ?, "
              "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {args.PCOD_EMP, pedido, args.PDATA.isValid() ? QVariant(args.PDATA) : QVariant(),
             args.PVALOR, ouNulo(args.PCOD_FORN), ouNulo(args.PCOD_COMPRADOR),
             ouNulo(args.PCOD_CPG), ouNulo(args.POBS), ouNulo(args.PCOD_DIV), args.PSITUACAO,
             ouNulo(args.PFLAG), ouNulo(args.PVENDEDOR), ouNulo(args.PPREV_ENTREGA),
             args.PTIPO_GER_PD, ouNulo(args.PRECEBTO_PARCIAL),
             ouNulo(args.PUSUARIO_CRIACAO_PARCIAL), ouNulo(args.PDATA_HORA_CRIACAO_PARCIAL)});
    tx.commit();
    return {.PCOD_PED = pedido};
}

void SP_ERP_INSERE_CC_PED_ITEM(db::Database &db, const SP_ERP_INSERE_CC_PED_ITEM_Args &args)
{
    db.exec(S("INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, DESCRICAO, QTD, "
              "VR_UNIT, VR_TOTAL, SITUACAO, UNID, OBS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {args.PCOD_EMP, args.PCOD_PED, args.PITEM, args.PCOD_PROD, args.PDESCRICAO, args.PQTD,
             args.PVR_UNIT, args.PVR_TOTAL, args.PSITUACAO, args.PUNID, ouNulo(args.POBS)});
}

int InserePedidoGerado(db::Database &db, const PedidoGerado &p)
{
    auto nulo = [](const QString &t) {
        return t.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(t.trimmed());
    };
    return SP_ERP_INSERE_CC_PEDIDO(
               db, {.PCOD_EMP = p.empresa,
                    .PDATA = db.serverDateTime(),
                    .PVALOR = p.valor,
                    .PCOD_FORN = p.fornecedor,
                    .PCOD_COMPRADOR = p.comprador,
                    .PCOD_CPG = p.cpg,
                    .POBS = nulo(p.obs),
                    .PCOD_DIV = p.filial,
                    .PSITUACAO = S("A"),
                    .PVENDEDOR = nulo(p.vendedor),
                    .PPREV_ENTREGA = p.previsaoEntrega.isValid()
                                         ? std::optional<QDateTime>(p.previsaoEntrega)
                                         : std::nullopt,
                    .PTIPO_GER_PD = 1,
                    .PRECEBTO_PARCIAL = p.recebimentoParcial.isEmpty()
                                            ? std::nullopt
                                            : std::optional<QString>(p.recebimentoParcial)})
        .PCOD_PED;
}

void InsereItemPedidoGerado(db::Database &db, int empresa, int pedido, const ItemPedidoGerado &i)
{
    SP_ERP_INSERE_CC_PED_ITEM(db, {.PCOD_EMP = empresa,
                                   .PCOD_PED = pedido,
                                   .PITEM = i.item,
                                   .PCOD_PROD = i.codProd,
                                   .PDESCRICAO = i.descricao,
                                   .PQTD = i.qtd,
                                   .PVR_UNIT = i.vrUnit,
                                   .PVR_TOTAL = i.vrTotal,
                                   .PSITUACAO = S("ABE"),
                                   .PUNID = i.unid.trimmed()});
}

} // namespace tarvo::purchasing
