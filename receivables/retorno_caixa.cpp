#include "receivables/retorno_caixa.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/db/value_slices.h"
#include "receivables/contadores_receber.h"
#include "treasury/livro_caixa.h"
#include "treasury/tdm_caixa_e_bancos.h"

#include <QMap>
#include <QSqlQuery>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

QDate dataTexto(const QString &texto)
{
    const QString t = texto.trimmed();
    for (const QString &formato : {u"dd/MM/yyyy"_s, u"dd/MM/yy"_s, u"ddMMyyyy"_s, u"ddMMyy"_s}) {
        QDate d = QDate::fromString(t, formato);
        if (d.isValid()) {
            if (formato.endsWith(u"yy"_s) && !formato.endsWith(u"yyyy"_s) && d.year() < 2000)
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}

int nossoNumeroInteiro(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError(u"'%1' não é um valor inteiro válido"_s.arg(texto));
    return n;
}

QVariant seNaoZero(double v)
{
    return EmCentavos(v) == 0 ? QVariant() : QVariant(v);
}

// The boleto's instalment with its title's customer, by the customer's code's index.
void leParcela(db::Database &db, int company, int nosso, TituloBaixadoCR &r, QDate &vencto,
               QVariant &vrPar)
{
    QSqlQuery q = db.exec(
        u"SELECT P.TITULO, P.TIPO, P.VR_PAR, P.DT_VECTO, T.COD_CLI, C.NOME_FANTASIA,"
        " T.COD_VEND, V.NOME, B.SEUNUMERO, B.DT_EMISSAO FROM CR_PARCELAS P"
        " JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV AND"
        " T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE"
        " LEFT JOIN TCLIENTES C ON "_s +
            db::customerCompany(db, u"C"_s) +
            u" = T.COD_EMP AND C.COD_CLI = T.COD_CLI"
            " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = T.COD_EMP AND V.COD_VEND = T.COD_VEND"
            " LEFT JOIN CB_BOLETOCOBRANCA B ON B.COD_EMP = P.COD_EMP AND B.NOSSONUMERO = P.BOLID"
            " WHERE P.COD_EMP = ? AND P.BOLID = ?"_s,
        {company, nosso});
    if (!q.next())
        return;
    r.titulo = q.value(0).toString();
    r.tipo = q.value(1).toString().trimmed();
    vrPar = q.value(2);
    r.vrOriginal = vrPar;
    if (!q.value(3).isNull())
        vencto = db::toDate(q.value(3));
    if (!q.value(4).isNull())
        r.nomeFantasia = q.value(4).toString() + u" - "_s + q.value(5).toString().trimmed();
    if (!q.value(6).isNull())
        r.vendedor = (q.value(6).toString() + u"-"_s + q.value(7).toString().trimmed()).left(40);
    r.seuNumero = q.value(8).toString().trimmed();
    if (!q.value(9).isNull())
        r.dtEmissao = db::toDateTime(q.value(9));
}

// The receipt batches of the instalments of the boletos listed next, the instalments first
// (SQLite keeps the order of a CROSS JOIN); the company and "IN (" marks follow.
const QString loteDosBoletos =
    u"SELECT R.LOTE FROM CR_PARCELAS P CROSS JOIN CR_RECEBIMENTO_PARCELAS R WHERE"
    " R.COD_EMP = P.COD_EMP AND R.COD_FIL = P.COD_DIV AND R.TITULO = P.TITULO AND"
    " R.TIPO = P.TIPO AND R.SERIE = P.SERIE AND R.PARCELA = P.PARCELA AND P.COD_EMP = ? AND"
    " P.BOLID IN ("_s;

struct Somas {
    double total = 0, juros = 0, desconto = 0;
};

// The sums of the receipts of the listed boletos' instalments, by payment date when `porData`
// (else under a null date): each receipt batch counted once.
QMap<QDate, Somas> somasDosBoletos(db::Database &db, int company, const QList<int> &boletos,
                                   bool porData)
{
    QMap<QDate, Somas> out;
    const QString data = porData ? u"G.DATA_PAGTO"_s : u"NULL"_s;
    // PostgreSQL refuses a constant in GROUP BY: one row for all has none.
    const QString grupo = porData ? u" GROUP BY G.DATA_PAGTO"_s : QString();
    db::forEachSlice(boletos, [&](const QString &marcas, const QVariantList &valores) {
        const QString lotes = loteDosBoletos + marcas + u")"_s;
        QSqlQuery q = db.exec(u"SELECT "_s + data +
                                  u", SUM(G.VALOR_PAGO) FROM"
                                  " CR_RECEBIMENTO_PAGTO G WHERE G.COD_EMP = ?"
                                  " AND G.LOTE IN ("_s +
                                  lotes + u")"_s + grupo,
                              QVariantList{company, company} + valores);
        while (q.next()) {
            const QDate d = q.value(0).isNull() ? QDate() : db::toDate(q.value(0));
            out[d].total += q.value(1).toDouble();
        }
        q.finish();
        QSqlQuery j = db.exec(
            u"SELECT "_s + data +
                u", SUM(P.JUROS), SUM(P.DESCONTO) FROM CR_PARCELAS P CROSS JOIN"
                " CR_RECEBIMENTO_PARCELAS R CROSS JOIN CR_RECEBIMENTO_PAGTO G WHERE"
                " R.COD_EMP = P.COD_EMP AND R.COD_FIL = P.COD_DIV AND R.TITULO = P.TITULO AND"
                " R.TIPO = P.TIPO AND R.SERIE = P.SERIE AND R.PARCELA = P.PARCELA AND"
                " G.COD_EMP = R.COD_EMP AND G.LOTE = R.LOTE AND G.SEQ = 1 AND P.COD_EMP = ? AND"
                " P.BOLID IN ("_s +
                marcas + u")"_s + grupo,
            QVariantList{company} + valores);
        while (j.next()) {
            const QDate d = j.value(0).isNull() ? QDate() : db::toDate(j.value(0));
            out[d].juros += j.value(1).toDouble();
            out[d].desconto += j.value(2).toDouble();
        }
    });
    return out;
}

struct Lancador {
    db::Database &db;
    treasury::TdmCaixaeBancos cx;
    const UsuarioBaixa &usuario;
    const IntegracaoRetorno &in;
    int portador = 0, contrapartida = 0;
    QString conta, debCred;

    // A holder movement, and its counterpart's mirror when there is one; the holder's SEQ.
    int lanca(const QDateTime &data, double valor, const QString &direcao, const QString &historico,
              const QString &codigo)
    {
        treasury::MovimentoCaixa m;
        m.codEmp = usuario.company;
        m.codFil = in.codFilPortador;
        m.codPort = portador;
        m.codCta = conta;
        m.data = data;
        m.vrMovim = ArredondaValor(valor, 2);
        m.debCred = direcao;
        m.usuarioCad = usuario.nome;
        m.dtHoraCad = QDateTime::currentDateTime();
        m.historico = historico;
        m.tipoIntegracao = 4;
        m.codBaixa = codigo;
        std::optional<treasury::ContrapartidaCaixa> espelho;
        if (contrapartida > 0)
            espelho = treasury::ContrapartidaCaixa{contrapartida, QString(), false};
        return treasury::GravaLancamentoCaixa(db, m, espelho).seq;
    }
};

void marcaLotes(db::Database &db, int company, const QList<int> &boletos, const QDate &data,
                int seq, const QString &codigo)
{
    db::forEachSlice(boletos, [&](const QString &marcas, const QVariantList &valores) {
        QVariantList params{seq, codigo, company, company};
        params += valores;
        QString condicaoData;
        if (data.isValid()) {
            condicaoData = u" AND DATA_PAGTO = ?"_s;
            params << data;
        }
        db.write(u"UPDATE CR_RECEBIMENTO_PAGTO SET INT_CX = 'S', SEQ_LANCTO_CXABCO = ?,"
                 " COD_BAIXA = ? WHERE COD_EMP = ? AND LOTE IN ("_s +
                     loteDosBoletos + marcas + u"))"_s + condicaoData,
                 params);
    });
}

void posta(db::Database &db, const UsuarioBaixa &u, const IntegracaoRetorno &in,
           const QList<int> &boletos)
{
    Lancador l{db, treasury::TdmCaixaeBancos(db), u, in};
    l.portador = in.portador.section(u'-', 0, 0).trimmed().toInt();
    l.conta = in.conta.section(u'-', 0, 0).trimmed();
    if (!in.contrapartida.trimmed().isEmpty())
        l.contrapartida = in.contrapartida.section(u'-', 0, 0).trimmed().toInt();
    db::Transaction tx(db);
    const bool porData = l.cx.Parametros(u.company, in.codFilPortador).dtIntegracao != 0;
    QMap<QDate, Somas> somas;
    std::optional<treasury::ContaCaixa> conta;
    try {
        somas = somasDosBoletos(db, u.company, boletos, porData);
        conta = l.cx.Conta(u.company, l.conta);
        if (!conta)
            throw Error(u"Conta %1 do Caixa e Bancos não encontrada."_s.arg(l.conta));
    } catch (const std::exception &e) {
        throw Error(u"Erro ao integrar Caixas e Bancos! Msg.Original: "_s + errorMessage(e));
    }
    l.debCred = conta->debCred;
    for (auto it = somas.cbegin(); it != somas.cend(); ++it) {
        int seq = 0;
        QString codigo;
        try {
            codigo = u"BXB"_s + QString::number(ObtemCodigoBaixa(db, u.company));
            const QDateTime data = porData ? it.key().startOfDay() : db.serverDateTime();
            seq = l.lanca(data, it->total, l.debCred,
                          in.historico + (in.bruto ? u" (Bruto)"_s : QString()), codigo);
            if (in.bruto && it->juros > 0)
                seq =
                    l.lanca(data, it->juros, l.debCred, in.historico + u" (Juros/Multa)"_s, codigo);
            if (in.bruto && it->desconto > 0)
                seq = l.lanca(data, it->desconto, treasury::DirecaoOposta(l.debCred),
                              in.historico + u" (Desconto)"_s, codigo);
        } catch (const std::exception &e) {
            throw Error(u"Erro ao inserir movimento no Caixas e Bancos! Msg.Original: "_s +
                        errorMessage(e));
        }
        try {
            marcaLotes(db, u.company, boletos, porData ? it.key() : QDate(), seq, codigo);
        } catch (const std::exception &e) {
            throw Error(u"Erro ao atualizar lote de recebimento com a integração Caixas e"
                        " Bancos! Msg.Original: "_s +
                        errorMessage(e));
        }
    }
    tx.commit();
}

void resumo(MemoRetorno &memo, const QStringList &linhas)
{
    if (memo.visivel) {
        memo.linhas << u" "_s;
    } else {
        memo.linhas.clear();
        memo.visivel = true;
    }
    memo.linhas += linhas;
}

} // namespace

double AdicionaTituloBaixadoRetorno(db::Database &db, int company, QList<TituloBaixadoCR> &lista,
                                    const OcorrenciaRetorno &o, const QDate &ultimoFechamento,
                                    double totalCorrente)
{
    const int nosso = nossoNumeroInteiro(o.nossoNumero);
    TituloBaixadoCR r;
    r.codEmp = company;
    QDate vencto;
    QVariant vrPar;
    leParcela(db, company, nosso, r, vencto, vrPar);
    if (o.liquida == 1) {
        if (EmCentavos(o.vrPago) != 0)
            r.vrPago = o.manterValorPago ? o.vrPago
                                         : ArredondaValor(vrPar.toDouble() + o.juros + o.multa -
                                                              o.desconto - o.abatimento - o.despCob,
                                                          2);
        r.vrJuros = seNaoZero(o.juros);
        r.vrMulta = seNaoZero(o.multa);
        r.vrAbatimento = seNaoZero(o.abatimento);
        r.vrDespCob = seNaoZero(o.despCob);
    }
    r.vrDesconto = seNaoZero(o.desconto);
    r.dtVenctoOrig = vencto;
    const QString credito = o.dataCredito.trimmed();
    if (credito != u"00/00/0000"_s) {
        if (o.codigoLiquidacao || (o.pacoteLiquidacao && credito.isEmpty()))
            r.dtPagto = dataTexto(o.dataOcorrencia);
        else if (!credito.isEmpty())
            r.dtPagto = dataTexto(credito);
    }
    if (!o.nossoNumero.trimmed().isEmpty())
        r.bolId = QString::number(nosso);
    r.codOcor = o.codigo.trimmed().left(20);
    r.motivoOcorrencia = o.motivo.trimmed().left(140);
    r.liquidado = o.liquida;
    r.registrado = o.registra;
    r.rejeitado = o.rejeita;
    if (!o.portador.trimmed().isEmpty() && o.liquida == 1) {
        const QDate ocorrencia = dataTexto(o.dataOcorrencia);
        if (!ultimoFechamento.isValid() || ocorrencia > ultimoFechamento) {
            r.integradoCB = u"S"_s;
            totalCorrente += o.vrPago + o.juros + o.multa;
        } else {
            r.integradoCB = u"N"_s;
        }
    }
    lista << r;
    return totalCorrente;
}

void IntegraLiquidacaoBoletosCaixa(db::Database &db, const UsuarioBaixa &usuario,
                                   const QList<TituloBaixadoCR> &lista,
                                   const IntegracaoRetorno &integracao, MemoRetorno &memo1,
                                   MemoRetorno &memo2)
{
    QList<int> boletos;
    QStringList naoIntegrados;
    for (const TituloBaixadoCR &r : lista) {
        if (r.integradoCB == u"S"_s && !r.bolId.isEmpty())
            boletos << r.bolId.toInt();
        else if (r.integradoCB == u"N"_s)
            naoIntegrados << r.bolId;
    }
    if (!boletos.isEmpty())
        posta(db, usuario, integracao, boletos);
    QStringList linhas{u" Integração Caixas e Bancos:"_s,
                       u" Portador "_s + integracao.portador + u", Conta "_s + integracao.conta +
                           u", Valor Total: R$"_s + formatFloat(integracao.total, 2, false)};
    if (!naoIntegrados.isEmpty())
        linhas << u" Boletos liquidados não integrados: "_s + naoIntegrados.join(u","_s);
    resumo(memo1, linhas);
    resumo(memo2, linhas);
}

namespace {

QString lookup(db::Database &db, const QString &entrada, const QString &sql,
               const QVariantList &params)
{
    try {
        const QVariant v = db.scalar(sql, params);
        return v.isNull() ? entrada.trimmed() : v.toString().trimmed();
    } catch (const std::exception &) {
        return entrada;
    }
}

// The one boleto the query's rows name (its first column COUNT(*), its second the number): the
// input when none, an empty text when several.
QString unico(db::Database &db, const QString &entrada, const QString &sql,
              const QVariantList &params)
{
    try {
        QSqlQuery q = db.exec(sql, params);
        if (!q.next())
            return entrada.trimmed();
        const int linhas = q.value(0).toInt();
        if (linhas > 1)
            return {};
        return linhas == 1 ? q.value(1).toString().trimmed() : entrada.trimmed();
    } catch (const std::exception &) {
        return entrada;
    }
}

} // namespace

QString ObtemNossoNumeroPorSeuNumero(db::Database &db, int company, const QString &seuNumero)
{
    // A document reissued after its boleto was cancelled names the live boleto; two live
    // boletos of one seu número name neither, so the reprint or cancellation never takes the
    // greatest of them. Only cancelled ones: the greatest, which the caller refuses itself.
    try {
        QSqlQuery q = db.exec(
            u"SELECT SUM(CASE WHEN COALESCE(FLAG, '0') <> '2' THEN 1 ELSE 0 END),"
            " MAX(CASE WHEN COALESCE(FLAG, '0') <> '2' THEN NOSSONUMERO END), MAX(+NOSSONUMERO)"
            " FROM CB_BOLETOCOBRANCA WHERE COD_EMP = ? AND SEUNUMERO = ?"_s,
            {company, seuNumero.trimmed()});
        if (!q.next() || q.value(2).isNull())
            return seuNumero.trimmed();
        const int vivos = q.value(0).toInt();
        if (vivos > 1)
            return {};
        return q.value(vivos == 1 ? 1 : 2).toString().trimmed();
    } catch (const std::exception &) {
        return seuNumero;
    }
}

QString ObtemSeuNumeroPorNossoNumero(db::Database &db, int company, const QString &nossoNumero)
{
    bool ok = false;
    const int n = nossoNumero.trimmed().toInt(&ok);
    if (!ok)
        return nossoNumero.trimmed();
    return lookup(db, nossoNumero,
                  u"SELECT MAX(SEUNUMERO) FROM CB_BOLETOCOBRANCA WHERE COD_EMP = ? AND"
                  " NOSSONUMERO = ?"_s,
                  {company, n});
}

QString LocalizaBoletoRetornoVencimento(db::Database &db, int company, const QString &seuNumero,
                                        const QString &banco, const QString &carteira,
                                        const QString &vencimento)
{
    const QDate d = dataTexto(vencimento);
    if (!d.isValid())
        return seuNumero.trimmed();
    return unico(db, seuNumero,
                 u"SELECT COUNT(*), MAX(+B.NOSSONUMERO) FROM CB_BOLETOCOBRANCA B WHERE"
                 " B.COD_EMP = ? AND B.SEUNUMERO = ? AND B.COD_BAN = ? AND B.COD_CAR = ? AND"
                 " COALESCE(B.FLAG, '0') <> '2' AND B.DT_VENCTO >= ? AND B.DT_VENCTO < ? AND"
                 " EXISTS (SELECT 1 FROM CR_PARCELAS P WHERE P.COD_EMP = B.COD_EMP AND"
                 " P.BOLID = B.NOSSONUMERO)"_s,
                 {company, seuNumero.trimmed(), banco.trimmed(), carteira.trimmed(),
                  d.startOfDay(), d.addDays(1).startOfDay()});
}

QString LocalizaBoletoRetornoAberto(db::Database &db, int company, const QString &seuNumero,
                                    const QString &banco, const QString &carteira)
{
    return unico(db, seuNumero,
                 u"SELECT COUNT(*), MAX(+B.NOSSONUMERO) FROM CB_BOLETOCOBRANCA B WHERE"
                 " B.COD_EMP = ? AND B.SEUNUMERO = ? AND B.COD_BAN = ? AND B.COD_CAR = ? AND"
                 " COALESCE(B.FLAG, '0') <> '2' AND EXISTS (SELECT 1 FROM CR_PARCELAS P WHERE"
                 " P.COD_EMP = B.COD_EMP AND P.BOLID = B.NOSSONUMERO AND P.DT_PAGTO IS NULL)"_s,
                 {company, seuNumero.trimmed(), banco.trimmed(), carteira.trimmed()});
}

} // namespace tarvo::receivables
