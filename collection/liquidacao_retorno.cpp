/*
 * Settles the titles of a bank's return file against the boletos in the database.
 * CapturaTitulosRetorno runs each title through CapturaPorTitulo, which gives it a savepoint
 * inside a shared transaction, and sends it either to the settlement by instalments or to
 * BaixaOcorrencia. The latter works out the amounts, reads the boleto's instalments and then
 * settles, registers or records the occurrence. Report lines, rows and totals gather in one result
 * held in memory, which a database rollback does not undo, so the counters move only once a
 * title's outcome is known.
 */
#include "collection/liquidacao_retorno.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/db/schema.h"
#include "payables/titulo_juros_desconto.h"
#include "collection/captura_liquidacao.h"
#include "collection/captura_retorno.h"
#include "receivables/retorno_caixa.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

// `titulo` returns true to keep what it wrote and false to have its savepoint undone. An exception
// undoes that title alone and is passed to `falha`, and the loop goes on with the next one. Only a
// failed commit stops the whole run.
void CapturaPorTitulo(db::Database &db, qsizetype quantidade,
                      const std::function<bool(qsizetype)> &titulo,
                      const std::function<void(const QString &)> &falha)
{
    // Titles share a commit, each under a savepoint of its own: a commit per title made a
    // large return wait on one disk sync per boleto. The group stays short, so that the rows
    // it locks are not held from another workstation for long.
    std::optional<db::Transaction> tx;
    QElapsedTimer aberta;
    qsizetype primeiro = 0;
    const auto grava = [&](qsizetype ultimo) {
        try {
            tx->commit();
        } catch (const std::exception &e) {
            // The commit covers the whole group, so its failure loses every title in it, including
            // those already reported as settled. The message counts from 1: a group of indexes 50
            // to 99 is named as titles 51 to 100.
            throw Error(u"Erro ao gravar a captura dos títulos %1 a %2 do arquivo: nenhum deles"
                        " foi baixado. Os anteriores estão baixados; capture o arquivo novamente."
                        "\nMsg.Original: "_s.arg(primeiro + 1)
                            .arg(ultimo + 1) +
                        errorMessage(e));
        }
        // Emptying the optional makes the next title open a new transaction, and tells the end of
        // the loop that nothing is left to commit.
        tx.reset();
    };
    for (qsizetype i = 0; i < quantidade; ++i) {
        // Opened only when a title needs it, so an empty file starts no transaction.
        if (!tx) {
            tx.emplace(db);
            aberta.start();
            primeiro = i;
        }
        try {
            db::Savepoint sv(db);
            if (titulo(i))
                sv.release();
        } catch (const std::exception &e) {
            // By now the savepoint has gone out of scope and its writes are undone, while the
            // group's transaction stays open for the titles around it.
            falha(errorMessage(e));
        }
        // Titles that failed count towards the group's size too. The time is looked at only
        // between titles, so one slow title can carry the group past the limit.
        if (i + 1 - primeiro >= kTitulosPorGravacao || aberta.elapsed() >= kMsPorGravacao)
            grava(i);
    }
    // The last group usually ends before reaching either limit and is committed here.
    if (tx)
        grava(quantidade - 1);
}

QVariant LinhaCarteiraRetorno::valor(const char *nome) const
{
    // The names must be asked for in capitals, as LeCarteiraRetorno stores them. A missing column
    // raises an error instead of passing for an empty value.
    const auto it = col.constFind(QString::fromLatin1(nome));
    if (it == col.cend())
        throw Error(u"Campo '%1' não encontrado."_s.arg(QLatin1StringView(nome)));
    return *it;
}

QString LinhaCarteiraRetorno::s(const char *nome) const
{
    return valor(nome).toString().trimmed();
}

bool LinhaCarteiraRetorno::sim(const char *nome) const
{
    // Only a capital "S" counts as yes; null, blank and "s" all read as no.
    return s(nome) == u"S"_s;
}

LinhaCarteiraRetorno LeCarteiraRetorno(db::Database &db, int empresa, const QString &banco,
                                       const QString &carteira)
{
    QSqlQuery q =
        db.exec(u"SELECT * FROM CB_CARCOB WHERE COD_EMP = ? AND COD_BAN = ? AND COD_CAR = ?"_s,
                {empresa, banco, carteira});
    if (!q.next())
        throw Error(u"Carteira de cobrança "_s + carteira + u" do banco "_s + banco +
                    u" não cadastrada."_s);
    LinhaCarteiraRetorno out;
    const QSqlRecord rec = q.record();
    // PostgreSQL returns unquoted column names in small letters, so the keys are raised to
    // capitals for the lookups to work on either database.
    for (int c = 0; c < rec.count(); ++c)
        out.col.insert(rec.fieldName(c).toUpper(), q.value(c));
    return out;
}

// A contract of type 'B' covers every branch of the customer through the first 8 characters of the
// CNPJ, and other types, null included, need the whole number. For "12345678000199" the base
// compared is "12345678". The lowest COD_CONTRATO wins, whatever its dates: the period is judged
// later, in DivergenciasDescontoRetorno.
std::optional<ContratoComercialRetorno> ContratoComercialCliente(db::Database &db, int empresa,
                                                                 const QString &cnpj)
{
    if (cnpj.trimmed().isEmpty())
        return std::nullopt;
    QSqlQuery k = db.exec(u"SELECT DT_INICIAL_VIGENCIA, DT_FINAL_VIGENCIA, PERC_DESCONTO FROM"
                          " VD_CONTRATOCOMERCIAL WHERE COD_EMP = ? AND ((TIPO_CNPJ = 'B' AND"
                          " CNPJ_BASE = ?) OR (COALESCE(TIPO_CNPJ, ' ') <> 'B' AND"
                          " CNPJ_COMPLETO = ?)) ORDER BY COD_CONTRATO"_s,
                          {empresa, cnpj.trimmed().left(8), cnpj.trimmed()});
    if (!k.next())
        return std::nullopt;
    return ContratoComercialRetorno{k.value(0).isNull() ? QDate() : db::toDate(k.value(0)),
                                    k.value(1).isNull() ? QDate() : db::toDate(k.value(1)),
                                    k.value(2).toDouble()};
}

QStringList DivergenciasDescontoRetorno(const QString &numero, double desconto, const QString &cnpj,
                                        const QDate &dataTitulo, double vrPar,
                                        const std::optional<ContratoComercialRetorno> &contrato)
{
    // Without a discount there is nothing to compare, with or without a contract.
    if (desconto <= 0)
        return {};
    const QString inicio = u" - Boleto: "_s + numero + u" - Com valor de desconto(R$ "_s +
                           formatFloat(u"#,##0.00"_s, desconto);
    if (!contrato)
        return {inicio + u"), sem Contrato Comercial especificado, CNPJ: "_s + cnpj};
    QStringList out;
    // Both limits of the period belong to it. This check and the next are independent, so one
    // boleto can give two lines.
    if (dataTitulo < contrato->inicio || dataTitulo > contrato->fim)
        out << inicio + u"), fora do período de vigência do Contrato Comercial."_s;
    // The ceiling is rounded to cents before comparing. With vrPar 200.00 and 5 percent it is
    // 10.00: a discount of 10.00 passes and 10.01 is reported.
    if (desconto > ArredondaValor(vrPar * contrato->perc / 100, 2))
        out << inicio + u"), maior que o especificado no Contrato Comercial, de "_s +
                   formatFloat(contrato->perc, 2, false) + u"%."_s;
    return out;
}

// Codes are compared as text after trimming, so "6" does not match "06". A blank code is never a
// settlement, even if the wallet's list holds a blank entry.
bool CodigoLiquidacaoRetorno(const QString &codigo, const QStringList &codigosCarteira)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return false;
    for (const QString &k : codigosCarteira)
        if (k.trimmed() == c)
            return true;
    return false;
}

bool PagamentoInferiorRetorno(double pago, double total, bool temContrato, bool codigoLiquidacao)
{
    // A contract or a settlement code accepts any amount. Otherwise the values are compared in
    // cents: 99.99 against 100.00 is short, and an equal amount is not.
    return !temContrato && !codigoLiquidacao && ArredondaValor(pago, 2) < ArredondaValor(total, 2);
}

namespace {

// The largest amount every one of the columns holds: NUMERIC(p,s) holds below 10^(p-s).
double maximoDasColunas(std::initializer_list<std::pair<const char *, const char *>> colunas)
{
    static const QRegularExpression numerico(u"^NUMERIC\\((\\d+),\\s*(\\d+)\\)$"_s);
    double maximo = std::numeric_limits<double>::max();
    for (const auto &[tabela, coluna] : colunas) {
        const db::TableDef *t = db::findTable(QLatin1String(tabela));
        const db::ColumnDef *c = t ? t->column(QLatin1String(coluna)) : nullptr;
        const QRegularExpressionMatch m =
            c ? numerico.match(c->type.trimmed().toUpper()) : QRegularExpressionMatch();
        // A column that is not in the schema or not typed NUMERIC(p,s) sets no limit; if none of
        // them does, the result is the largest double.
        if (!m.hasMatch())
            continue;
        const int inteiros = m.captured(1).toInt() - m.captured(2).toInt();
        // For NUMERIC(5,2) there are 3 digits before the point, so the maximum is 1000 - 0.01 =
        // 999.99. The smallest maximum among the columns wins, since the same amount is written to
        // all of them.
        maximo = std::min(maximo, std::pow(10.0, inteiros) - std::pow(10.0, -m.captured(2).toInt()));
    }
    return maximo;
}

QString moedaRetorno(double v) { return formatFloat(u"#,##0.00"_s, v); }

} // namespace

// Returns the text for the first amount that does not fit, or an empty string when all fit.
// Running it before the write gives the user the field and its limit instead of a database error.
QString ValorAlemDoCampoRetorno(const ValoresLiquidacaoRetorno &v)
{
    struct Campo {
        const char16_t *nome;
        double valor, maximo;
    };
    const Campo campos[] = {
        {u"Valor Pago", v.recebido,
         maximoDasColunas({{"CB_BOLETOCOBRANCA", "VLR_PAGO"},
                           {"CR_PARCELAS", "VR_PAGO"},
                           {"CR_RECEBIMENTO_PAGTO", "VALOR_PAGO"}})},
        {u"Valor dos Juros", v.juros,
         maximoDasColunas({{"CB_BOLETOCOBRANCA", "VLR_JUROSMORA"}, {"CR_PARCELAS", "JUROS"}})},
        {u"Valor do Desconto", v.desconto,
         maximoDasColunas({{"CB_BOLETOCOBRANCA", "VLR_DESCONTO"}, {"CR_PARCELAS", "DESCONTO"}})},
    };
    for (const Campo &c : campos)
        if (std::abs(ArredondaValor(c.valor, 2)) > c.maximo)
            return QString::fromUtf16(c.nome) + u" de R$ "_s + moedaRetorno(c.valor) +
                   u" maior que o máximo de R$ "_s + moedaRetorno(c.maximo) + u" do campo"_s;
    return {};
}

double ExcessoPagamentoRetorno(double pago, double devido)
{
    // Paid 105.30 against 100.10 due gives 5.20, and a payment below the amount due gives 0. The
    // outer rounding removes the binary residue of the subtraction, which could otherwise pass for
    // an excess.
    return std::max(0.0, ArredondaValor(ArredondaValor(pago, 2) - ArredondaValor(devido, 2), 2));
}

QString AvisoExcessoRetorno(double pago, double devido, const QString &boleto, double excesso)
{
    return u"AVISO : Valor pago (R$ "_s + moedaRetorno(pago) +
           u") maior que o valor das parcelas com juros e descontos (R$ "_s + moedaRetorno(devido) +
           u") no boleto("_s + boleto + u"): a diferença de R$ "_s + moedaRetorno(excesso) +
           u" foi lançada como juros."_s;
}

int FilialDoBoleto(db::Database &db, int empresa, qint64 boleto)
{
    // A boleto may cover several instalments; the first by title and instalment decides the
    // branch, so repeated calls agree.
    return db
        .scalar(u"SELECT COD_DIV FROM CR_PARCELAS WHERE COD_EMP = ? AND BOLID = ?"
                " ORDER BY TITULO, PARCELA LIMIT 1"_s,
                {empresa, boleto})
        .toInt();
}

void GeraJurosDescontoRetorno(db::Database &db, const ParametrosJurosDesconto &par, int empresa,
                              qint64 boleto, double juros, double desconto, const QDate &data,
                              const QString &usuario)
{
    if (juros <= 0 && desconto <= 0)
        return;
    payables::TituloJurosDesconto t;
    t.company = empresa;
    t.branch = FilialDoBoleto(db, empresa, boleto);
    t.fornecedor = par.despesasExtras;
    t.titulo = int(boleto);
    t.tipoDocto = u"BOL"_s;
    t.data = data;
    t.usuario = usuario;
    // The same title structure serves both bookings. Whatever differs between interest and
    // discount has to be set here, or the second booking would carry the first one's value.
    const auto gera = [&](const QString &natureza, const QString &tipo, double valor, bool negativo,
                          int conta) {
        t.natureza = natureza;
        t.tipo = tipo;
        t.valor = valor;
        t.negativo = negativo;
        t.contaResultado = conta;
        payables::GeraTituloJurosDesconto(db, t);
    };
    // Without the interest account, its type or despesasExtras set up, the interest is not booked
    // and no error is raised. The discount below depends on its own account and type, so either
    // one can be booked without the other.
    if (juros > 0 && par.contaJuros > 0 && par.despesasExtras > 0 && !par.contaJurosTipo.isEmpty())
        gera(u"JC"_s, par.contaJurosTipo, juros, true, par.contaJuros);
    if (desconto > 0 && par.contaDesconto > 0 && par.despesasExtras > 0 &&
        !par.contaDescontoTipo.isEmpty())
        gera(u"DC"_s, par.contaDescontoTipo, desconto, false, par.contaDesconto);
}

namespace {

using collection::TituloRetornoMotor;

QDate dataDoTexto(const QString &t)
{
    // Text that is not a dd/MM/yyyy date, blank included, gives a null date, and 30/12/1899 is
    // taken as no date as well.
    const QDate d = QDate::fromString(t.trimmed(), u"dd/MM/yyyy"_s);
    return d == QDate(1899, 12, 30) ? QDate() : d;
}

// The boleto's instalments (expected value, customer, title date) and the customer's contract.
struct ParcelasRetorno {
    // Tells a boleto without instalments from one whose expected value is zero.
    bool existem = false;
    // `esperado` adds up all the instalments, while `vrPar` is the value of the first one alone.
    double esperado = 0, vrPar = 0;
    QString cnpj;
    QDate dataTitulo;
    std::optional<ContratoComercialRetorno> contrato;
};

ParcelasRetorno leParcelas(db::Database &db, int empresa, qint64 bolid, bool descontoDoPedido)
{
    ParcelasRetorno p;
    // The title's customer by its code's index (customerCompany).
    QSqlQuery q =
        db.exec(u"SELECT P.VR_PAR, P.VR_DESC_ORIG_PEDIDO, C.CNPJ, T.DATA FROM CR_PARCELAS P"
                " JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV"
                " AND T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE"
                " LEFT JOIN TCLIENTES C ON "_s +
                    db::customerCompany(db, u"C"_s) +
                    u" = T.COD_EMP AND C.COD_CLI = T.COD_CLI"
                    " WHERE P.COD_EMP = ? AND P.BOLID = ? ORDER BY P.TITULO, P.PARCELA"_s,
                {empresa, bolid});
    bool primeira = true;
    while (q.next()) {
        if (primeira) {
            primeira = false;
            p.existem = true;
            p.vrPar = q.value(0).toDouble();
            p.cnpj = q.value(2).toString().trimmed();
            p.dataTitulo = q.value(3).isNull() ? QDate() : db::toDate(q.value(3));
        }
        // With instalments of 100.00 and 50.00 and an order discount of 10.00 on the first,
        // `esperado` is 140.00 when descontoDoPedido is set and 150.00 when it is not. `vrPar` is
        // 100.00 in both cases.
        p.esperado += q.value(0).toDouble() - (descontoDoPedido ? q.value(1).toDouble() : 0.0);
    }
    q.finish();
    // The customer is joined with a LEFT JOIN, so an instalment without one still counts; its CNPJ
    // is then empty and the search gives no contract.
    p.contrato = ContratoComercialCliente(db, empresa, p.cnpj);
    return p;
}

// The working values of one title.
struct ValoresTitulo {
    TituloRetornoMotor t;
    NumeroTituloRetorno nr;
    QString codigo, motivo, exibicao;
    qint64 numero = 0;
    QString n; // the number as decimal text
    // liquida may move part of `pago` into `juros`, so after that step they can differ from the
    // file's figures.
    double pago = 0, juros = 0, multa = 0, despesa = 0;
    bool codLiq = false;
};

// The occurrence settlement of one title (SP_ERP_OcorrenciaRetorno and
// SP_ERP_OcorrenciaRegistro), its memo line, report row and counters.
struct BaixaOcorrencia {
    // The members are references, so the object must not outlive the call that builds it. The same
    // result is added to by title after title.
    db::Database &db;
    const ContextoCapturaRetorno &c;
    const OpcoesCapturaRetorno &o;
    ResultadoCapturaTitulos &r;

    ResultadoCaptura &cap() { return r.captura; }
    const LinhaCarteiraRetorno &k() const { return c.carteiraRetorno; }

    void lista(const ValoresTitulo &v, const QString &motivo, int liq, int reg, int rej,
               bool curto)
    {
        OcorrenciaRetorno x;
        x.liquida = liq;
        x.registra = reg;
        x.rejeita = rej;
        x.manterValorPago = curto;
        x.nossoNumero = v.n;
        x.dataCredito = v.nr.dataCredito;
        x.dataOcorrencia = v.nr.dataOcorrencia;
        x.motivo = motivo;
        x.codigo = v.codigo;
        x.portador = c.portador;
        x.vrPago = v.pago;
        x.juros = v.juros;
        x.multa = v.multa;
        x.desconto = v.t.valorDesconto;
        x.abatimento = v.t.valorAbatimento;
        x.despCob = v.despesa;
        x.pacoteLiquidacao = v.nr.pagamento;
        x.codigoLiquidacao = v.codLiq;
        // The running total goes in and its new value comes back, so the result has to be stored
        // or the row's contribution is lost.
        cap().totais.integrado = AdicionaTituloBaixadoRetorno(
            db, c.empresa, cap().titulos, x, c.ultimoFechamento, cap().totais.integrado);
    }

    void somaValores(const ValoresTitulo &v, const ParcelasRetorno &b)
    {
        TotaisCaptura &t = cap().totais;
        t.pago += v.pago;
        t.juros += v.juros + v.multa;
        t.desconto += v.t.valorDesconto;
        t.abatimento += v.t.valorAbatimento;
        // On the second choice only the first instalment's value is added, even when the boleto
        // covers several.
        t.original += o.originalDoDocumento ? v.t.valorDocumento : b.vrPar;
        t.despesa += v.despesa;
    }

    void memos(const QString &linha)
    {
        for (MemoRetorno *m : {&cap().memo1, &cap().memo2}) {
            m->visivel = true;
            m->linhas << linha;
        }
    }

    // A memo line and a report row with no flag, not counted as an error.
    void linhaSemBaixa(const ValoresTitulo &v, const QString &linha)
    {
        cap().linhas << linha;
        lista(v, linha, 0, 0, 0, false);
    }

    // SP_ERP_OcorrenciaRetorno under a savepoint: what it wrote goes when it fails.
    int chamaRetorno(const ValoresTitulo &v, bool liquidar)
    {
        // This savepoint lies inside the title's own. When the procedure fails, only its writes
        // are undone and the connection can go on to write the report row, which PostgreSQL would
        // refuse in a failed transaction.
        db::Savepoint sv(db);
        SP_ERP_OcorrenciaRetorno_Args a;
        a.NossoNumeroBanco = static_cast<int>(v.numero);
        a.Empresa = c.empresa;
        a.Carteira = c.carteira;
        a.Banco = c.banco;
        a.Ocorrencia = v.codigo;
        a.DataOcorrencia = dataDoTexto(v.nr.dataOcorrencia);
        // The procedure gets the first 60 characters of the reason; the report keeps the whole
        // text.
        a.MotivoRetorno = v.motivo.left(60);
        // Without `liquidar` the amounts, dates of credit and payment form keep the defaults of
        // the argument structure, so only the occurrence is passed on.
        if (liquidar) {
            const QString &credito = v.nr.dataCredito;
            // A settlement code takes the occurrence date even when the file brings a credit date.
            // For other titles the credit date is used, and the occurrence date stands in when it
            // is blank.
            a.DataCredito = dataDoTexto(v.codLiq || credito.trimmed().isEmpty()
                                            ? v.nr.dataOcorrencia
                                            : credito);
            a.Agencia = k().s("AGENCIA");
            a.ValorDesconto = v.t.valorDesconto;
            a.ValorJuros = v.juros + v.multa;
            a.ValorPago = v.pago;
            a.Usuario = c.apelido;
            if (!c.forma.isNull())
                a.FormaPagamento = c.forma.toInt();
            a.ValorAbatimento = v.t.valorAbatimento;
            a.ValorDespesaCob = v.despesa;
        }
        const SP_ERP_OcorrenciaRetorno_Result r = SP_ERP_OcorrenciaRetorno(db, a);
        sv.release();
        return r.Encontrado;
    }

    // Interest and discount as payables, dated by the occurrence for a settlement code or a
    // payment without credit date.
    void jurosDesconto(const ValoresTitulo &v)
    {
        const QString &credito = v.nr.dataCredito;
        // liquida runs only for a payment or a settlement code, so this gives the same date
        // chamaRetorno passed as the credit date, and the payables and the settlement agree.
        const bool naOcorrencia = v.codLiq || (credito.trimmed().isEmpty() && v.nr.pagamento);
        GeraJurosDescontoRetorno(db, c.par, c.empresa, v.numero, v.juros + v.multa,
                                 v.t.valorDesconto,
                                 dataDoTexto(naOcorrencia ? v.nr.dataOcorrencia : credito),
                                 c.nome);
    }

    // Closes a failed settlement: one line, one report row without flags and one error counted.
    // The totals of amounts stay as they were.
    void falhaLiquidacao(const ValoresTitulo &v, const QString &resto)
    {
        const QString linha = u"Falha na Liquidação do Boleto Número: "_s + v.exibicao + resto;
        cap().linhas << linha;
        lista(v, linha, 0, 0, 0, false);
        ++cap().totais.erros;
    }

    // Takes its own copy of the values because the excess changes them. The order matters: refuse
    // a short payment, move the excess, check the column limits, write to the database, book
    // interest and discount, and only then report and count.
    void liquida(ValoresTitulo v, const ParcelasRetorno &b)
    {
        // Abatement and charge count as if paid. With 100.00 expected, 95.00 paid, 3.00 of
        // abatement and 2.00 of charge reach 100.00 and pass. The discount is not added here.
        const double principal = v.pago + v.t.valorAbatimento + v.despesa;
        if (PagamentoInferiorRetorno(principal, b.esperado, b.contrato.has_value(), v.codLiq)) {
            // Refused: a line and a report row, and nothing in the totals.
            const QString linha =
                u"Falha na Liquidação do Boleto Número: "_s + v.exibicao +
                u" Msg.Original : VALOR DO PAGAMENTO INFERIOR AO VALOR DA PARCELA."_s;
            cap().linhas << linha;
            lista(v, linha, 0, 0, 0, true);
            ++cap().totais.erros;
            return;
        }
        // What the payment leaves above the instalments with the interest, fine and discount
        // the file states is interest too, as on the other roads. The stated interest is never
        // counted twice: a road whose paid value holds it leaves no excess for it.
        const double devido = b.esperado + v.juros + v.multa - v.t.valorDesconto -
                              v.t.valorAbatimento - v.despesa;
        // Without instalments nothing is known to be due, and the whole payment would otherwise
        // turn into interest.
        const double excesso = b.existem ? ExcessoPagamentoRetorno(v.pago, devido) : 0.0;
        QString aviso;
        if (excesso > 0) {
            aviso = AvisoExcessoRetorno(v.pago, devido, v.exibicao, excesso);
            // The two lines move the excess without changing the sum. With 100.00 due, 110.00 paid
            // and no interest stated, `pago` becomes 100.00 and `juros` 10.00. The notice above is
            // built first because it quotes the amount originally paid.
            v.pago = ArredondaValor(v.pago - excesso, 2);
            v.juros = ArredondaValor(v.juros + excesso, 2);
        }
        // Checked after the excess has moved, since the interest may fit its column before the
        // move and not after it.
        if (const QString campo = ValorAlemDoCampoRetorno(
                {v.pago + v.juros + v.multa, v.juros + v.multa, v.t.valorDesconto});
            !campo.isEmpty()) {
            falhaLiquidacao(v, u" Msg.Original : "_s + campo + u'.');
            return;
        }
        int encontrado = 0;
        try {
            encontrado = chamaRetorno(v, true);
        } catch (const std::exception &e) {
            falhaLiquidacao(v, u" Msg.Original : "_s + errorMessage(e));
            return;
        }
        // Anything but 1 means the procedure settled no boleto, so it is reported as a failure
        // although no exception came.
        if (encontrado != 1) {
            falhaLiquidacao(v, u" não encontrado no Banco de Dados"_s);
            return;
        }
        // Booked before the title is reported: a refusal here takes the whole title back.
        jurosDesconto(v);
        lista(v, v.motivo, 1, 0, 0, false);
        // These lines only inform: the discount has already been accepted and the settlement
        // stands.
        for (const QString &linha : DivergenciasDescontoRetorno(
                 v.exibicao, v.t.valorDesconto, b.cnpj, b.dataTitulo, b.vrPar, b.contrato))
            memos(linha);
        cap().linhas << (v.nr.pagamento
                             ? u"Boleto Número: "_s + v.exibicao + u" Liquidado com Êxito"_s
                             : u"Boleto Número: "_s + v.exibicao + u" Liquidado com motivo "_s +
                                   v.codigo + u" - "_s + v.motivo);
        if (!aviso.isEmpty())
            cap().linhas << aviso;
        // Uses the amounts after the excess was moved, so the totals match what was written.
        // Refused titles never get here.
        somaValores(v, b);
        ++cap().totais.liquidados;
    }

    void naoEncontrado(const ValoresTitulo &v)
    {
        linhaSemBaixa(v, u"Erro! Boleto Número: "_s + v.exibicao +
                             u" não encontrado no Banco de Dados"_s);
    }

    int chamaRegistro(const ValoresTitulo &v)
    {
        db::Savepoint sv(db);
        const SP_ERP_OcorrenciaRegistro_Result r =
            SP_ERP_OcorrenciaRegistro(db, {.NossoNumeroBanco = v.n,
                                           .NossoNumeroSistema = v.nr.sistema.trimmed(),
                                           .Empresa = c.empresa,
                                           .Carteira = c.carteira,
                                           .Banco = c.banco,
                                           .Ocorrencia = v.codigo,
                                           .DataOcorrencia = dataDoTexto(v.nr.dataOcorrencia),
                                           .NovoModeloCap = k().s("NOVO_MODELO_CAP"),
                                           .MotivoRegistro = v.motivo.left(60)});
        sv.release();
        return r.Encontrado;
    }

    void registra(const ValoresTitulo &v)
    {
        bool ok = false;
        // The converted number is dropped; the call only tests that the text is numeric. The
        // procedure receives the text itself.
        v.nr.sistema.trimmed().toLongLong(&ok);
        if (!ok) {
            linhaSemBaixa(v, u"Erro! Boleto Número: "_s + v.nr.sistema +
                                 u" não encontrado no Banco de Dados"_s);
            return;
        }
        int encontrado = 0;
        try {
            encontrado = chamaRegistro(v);
        } catch (const std::exception &e) {
            const QString falha = u"Erro ao gravar as informações capturadas do arquivo de"
                                  " retorno. Necessário capturar novamente o arquivo. "_s;
            // Throwing leaves the title to CapturaPorTitulo, which undoes its savepoint and
            // reports through `falha`. With errosAParte the error is kept in its own list and a
            // line is written here instead, and since nothing is thrown the title ends normally.
            if (!o.errosAParte)
                throw Error(falha + u"\nMsg.Original: "_s + errorMessage(e));
            r.errosGravacao << falha + u"\rMsg.Original: "_s + errorMessage(e);
            linhaSemBaixa(v, v.nr.sistema + u" Msg.Original : "_s + errorMessage(e));
            return;
        }
        if (encontrado != 1) {
            naoEncontrado(v);
            return;
        }
        lista(v, v.motivo, 0, 1, 0, false);
        cap().linhas << u"Registro de Ocorrência para Boleto "_s + v.exibicao +
                            u" foi gravado com sucesso!"_s;
        ++cap().totais.registros;
    }

    // Takes every occurrence that is neither a settlement nor code "02". The row is flagged as
    // rejected, and no amount is passed to the procedure or added to the totals.
    void outra(const ValoresTitulo &v)
    {
        int encontrado = 0;
        try {
            encontrado = chamaRetorno(v, false);
        } catch (const std::exception &e) {
            linhaSemBaixa(v, v.nr.sistema + u" Msg.Original : "_s + errorMessage(e));
            return;
        }
        if (encontrado != 1) {
            naoEncontrado(v);
            return;
        }
        lista(v, v.motivo, 0, 0, 1, false);
        cap().linhas << u"Entrada Rejeitada para o Boleto Número: "_s + v.exibicao +
                            u" Motivo : "_s + v.motivo;
        ++cap().totais.outras;
    }

    // The amounts as the road composes them.
    void valores(ValoresTitulo &v) const
    {
        const TituloRetornoMotor &t = v.t;
        v.codigo = t.codigoOcorrencia.trimmed();
        v.motivo = t.descricaoOcorrencia;
        const QString motivos = t.descricoesMotivoRejeicao.join(u'\n');
        // Rejection reasons follow the description after " - ", one per line. When they are all
        // blank nothing is added, so the text does not end in a loose dash.
        if (!motivos.trimmed().isEmpty())
            v.motivo += u" - "_s + motivos;
        // With jurosEmOutrosCreditos the fields shift: interest is read from the other credits and
        // the fine from the late interest field. Both lines must follow the same option, or one
        // amount would be counted twice.
        v.juros = o.jurosEmOutrosCreditos ? t.valorOutrosCreditos : t.valorMoraJuros;
        v.multa = o.jurosEmOutrosCreditos ? t.valorMoraJuros : t.valorMulta;
        // Without a composition the received value is taken as it stands.
        v.pago = o.composicao
                     ? collection::ValorPagoRetorno(
                           *o.composicao, {t.valorRecebido, t.valorDespesaCobranca, t.valorIOF,
                                           t.valorDesconto, t.valorMoraJuros,
                                           t.valorOutrosCreditos})
                     : t.valorRecebido;
        // A zero here keeps the charge out of every later sum: the short payment test, the amount
        // due, the procedure and the totals.
        v.despesa = o.despesaCobranca ? t.valorDespesaCobranca : 0.0;
        // Needs v.codigo, which is filled at the top of this method.
        v.codLiq = CodigoLiquidacaoRetorno(v.codigo, c.codigosLiquidacao);
    }

    // False when the title names no boleto (its error line written).
    bool numeroDoBoleto(ValoresTitulo &v)
    {
        bool ok = false;
        v.numero = v.nr.numero.trimmed().toLongLong(&ok);
        // Text that is not a number, zero, negative numbers and titles marked semBoleto all end
        // here, before any query is made for them.
        if (!ok || v.nr.semBoleto || v.numero <= 0) {
            cap().linhas << u"Boleto: "_s + v.nr.lido + u" não encontrado no Banco de Dados"_s;
            ++cap().totais.erros;
            return false;
        }
        v.n = QString::number(v.numero);
        v.exibicao = v.nr.exibicao.isEmpty() ? v.n : v.nr.exibicao;
        // The branch is looked up until one boleto gives a value above zero; after that the whole
        // capture keeps it and later titles skip the query.
        if (!o.filialCaptura || r.filialCaptura > 0)
            return true;
        // A failed query is undone in a savepoint of its own, so the group's transaction can still
        // be used after the error line.
        try {
            r.filialCaptura =
                db::emSavepoint(db, [&] { return FilialDoBoleto(db, c.empresa, v.numero); });
        } catch (const std::exception &) {
            cap().linhas << u"Boleto: "_s + v.n + u" - Não encontrado no Banco de Dados"_s;
            ++cap().totais.erros;
            return false;
        }
        return true;
    }

    void processa(const TituloRetornoMotor &t)
    {
        ValoresTitulo v;
        v.t = t;
        v.nr = o.numero(t);
        // `ignorar` is tested first, so an ignored title leaves no line, no row and no error.
        // numeroDoBoleto fills the number and display text that the later steps rely on.
        if (v.nr.ignorar || !numeroDoBoleto(v))
            return;
        valores(v);
        const ParcelasRetorno b = leParcelas(db, c.empresa, v.numero, o.descontoDoPedido);
        // Settlement is tested before "02", so a wallet that lists "02" among its settlement codes
        // settles such titles instead of registering them.
        if (v.nr.pagamento || v.codLiq)
            liquida(v, b);
        else if (v.codigo == u"02"_s)
            registra(v);
        else
            outra(v);
    }
};

} // namespace

// Fills only what comes from the user, bank, wallet and payment form. The wallet's row, bearer,
// settlement codes, interest accounts and last closing are left for the caller to set before the
// capture.
ContextoCapturaRetorno ContextoCapturaRetorno::de(const UsuarioBaixa &usuario,
                                                  const QString &banco, const QString &carteira,
                                                  const QString &formaPagto)
{
    ContextoCapturaRetorno c;
    c.empresa = usuario.company;
    c.banco = banco;
    c.carteira = carteira;
    c.apelido = usuario.apelido;
    c.nome = usuario.nome;
    // The code is read from the first three characters: "012 - X" gives 12. Text without a number
    // there gives 0, which becomes a null value, and chamaRetorno then passes no payment form.
    const int forma = formaPagto.left(3).trimmed().toInt();
    c.forma = forma > 0 ? QVariant(forma) : QVariant();
    return c;
}

void CapturaTitulosRetorno(db::Database &db, const QList<TituloRetornoMotor> &titulos,
                           const ContextoCapturaRetorno &contexto,
                           const OpcoesCapturaRetorno &opcoes, ResultadoCapturaTitulos &r)
{
    // One object serves the whole list, so the branch found for one title is there for the next.
    BaixaOcorrencia ocorrencia{db, contexto, opcoes, r};
    CapturaPorTitulo(
        db, titulos.size(),
        [&](qsizetype i) {
            // Here the return value decides whether the title's writes are kept. The other road
            // always returns true, because it reports its own refusals and undoes failed procedure
            // calls itself.
            if (opcoes.baixa == BaixaRetorno::Parcelas)
                return BaixaParcelasRetorno(db, contexto, titulos.at(i), r.captura);
            ocorrencia.processa(titulos.at(i));
            return true;
        },
        [&](const QString &erro) {
            // With errosAParte the bare text also goes to the separate list; the prefixed line and
            // the error count are added either way.
            if (opcoes.errosAParte)
                r.errosGravacao << erro;
            r.captura.linhas << opcoes.prefixoFalha + erro;
            ++r.captura.totais.erros;
        });
}

} // namespace tarvo::receivables
