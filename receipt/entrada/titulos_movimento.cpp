#include "receipt/entrada/titulos_movimento.h"

#include "commercial/payment_terms.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "receivables/titulo_pedido.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

#include <vector>

namespace tarvo::receipt {

namespace {

template <typename Passo> void passo(const char *prefixo, Passo &&corpo)
{
    try {
        corpo();
    } catch (const std::exception &e) {
        throw Error(QString::fromUtf8(prefixo) + db::originalMessage(e));
    }
}

QVariant codigoOuNulo(const std::optional<int> &c)
{
    return c && *c > 0 ? QVariant(*c) : QVariant();
}

std::optional<int> codigoLido(const QVariant &v)
{
    if (v.isNull() || v.toInt() <= 0)
        return std::nullopt;
    return v.toInt();
}

QDateTime meiaNoite(const QDate &d)
{
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

// Equal shares of `total` over `n` instalments, the last taking what the others left.
std::vector<double> partesIguais(double total, int n)
{
    return commercial::RateiaPorPercentuais(total, std::vector<double>(size_t(n), 100.0 / n));
}

QVariant textoOuNulo(const QString &t)
{
    const QString s = t.trimmed();
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// DOC is numeric: the typed document number, none when it is not one.
QVariant documento(const QString &t)
{
    bool ok = false;
    const qlonglong n = t.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

} // namespace

QString SerieTituloMovimento()
{
    return QStringLiteral("0");
}

ChaveTituloPagar ChavePagarMovimento(const MovimentoTitulo &m)
{
    return {m.empresa, m.parceiro, m.lanc, stock::TipoDocumentoMovimento(m.tipo.trimmed())};
}

void GravaTituloPagarMovimento(db::Database &db, const MovimentoTitulo &m)
{
    const ChaveTituloPagar t = ChavePagarMovimento(m);
    const double total = ArredondaValor(m.vrProdutos, 2);
    const double sinal = m.estorno ? -1 : 1;
    passo("Erro ao inserir título do Contas a pagar cod(32) Msg.Original: ", [&] {
        // By the supplier's code's index, the company an expression: never analysed, the
        // register's indexes led by the company tie with its key and the cities' (a level
        // shallower) would be read whole for one supplier.
        const QVariant conta =
            db.scalar(QStringLiteral("SELECT CONTA_RESULTADO_RED FROM TFORNECEDOR WHERE ") +
                          db::columnLeadingNoIndex(db, QStringLiteral("COD_EMP")) +
                          QStringLiteral(" = ? AND COD_FORN = ?"),
                      {m.empresa, m.parceiro});
        QDateTime agora = db.serverDateTime();
        agora.setTime(QTime(agora.time().hour(), agora.time().minute()));
        db.exec(QStringLiteral("INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO,"
                               " COD_DIV, DT_EMISSAO, VR_TOTAL, CENTRO_CUSTOS, OBS, FPG, SITUACAO,"
                               " CONTA_RESULTADO_RED, DOC, SERIE, ESPECIE, FLAG, USUARIO_INC,"
                               " DT_INC, TIPO_INCLUSAO) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ' ', 0,"
                               " 'A', ?, ?, ?, ?, 'F', ?, ?, '0')"),
                {t.empresa, t.fornecedor, t.titulo, t.tipo, m.filial, m.emissao,
                 ArredondaValor(sinal * total, 3), codigoOuNulo(codigoLido(conta)),
                 documento(m.doc), textoOuNulo(m.serie), textoOuNulo(m.especie), m.apelido, agora});
    });
    passo("Erro ao incluir parcela(s) no contas a pagar cod(33) Msg.Original: ", [&] {
        const commercial::PlanoCondicao plano =
            commercial::LePlanoCondicao(db, m.empresa, m.condicaoPagamento);
        // Split on the un-negated total, so the negated instalments add up to the title.
        const std::vector<double> partes =
            commercial::RateiaPorPercentuais(total, plano.percentuais());
        for (size_t i = 0; i < plano.parcelas.size(); ++i) {
            const commercial::ParcelaCondicao &p = plano.parcelas[i];
            const QDate vencimento =
                receivables::RetornaVencimento(db, m.emissao, plano.tipoVencimento, p.parcela,
                                               p.intervalo, p.diaSemanaVenc, p.diaFixoVenc);
            db.exec(QStringLiteral("INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO,"
                                   " TIPO, PARCELA, VR_PARCELA, DT_VENCTO, BOLETO,"
                                   " DT_VENCTO_ORIG) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {t.empresa, t.fornecedor, t.titulo, t.tipo, p.parcela, sinal * partes[i],
                     vencimento, textoOuNulo(m.cobranca), vencimento});
        }
    });
}

void GravaTituloReceberMovimento(db::Database &db, const MovimentoTitulo &m, int pedido,
                                 double comissao, int vendedor)
{
    const QString tipo = stock::TipoDocumentoMovimento(m.tipo.trimmed());
    const double total = ArredondaValor(m.vrProdutos, 2);
    const double valor = m.estorno ? -total : total;
    const double vrComissao = ArredondaValor(comissao, 2);
    const QDateTime saida = meiaNoite(m.saida);
    passo("Erro ao inserir título no contas a receber cod(42) Msg.Original: ", [&] {
        db.exec(QStringLiteral("INSERT INTO CR_TITULO (COD_EMP, TITULO, TIPO, SERIE, COD_DIV,"
                               " COD_CLI, DATA, VALOR, COD_PAGTO, COD_PORT, CONTA, MULTA, MORA,"
                               " NF, BOLETO, SITUACAO, USUARIO, DT_ALTERA, OBS, VR_COMISSAO,"
                               " COD_VEND, BC_COMISSAO, LANC_MOVIM_ENTRADA) VALUES (?, ?, ?, ?,"
                               " ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 'N', 'A', ?, ?, ?, ?, ?, ?, ?)"),
                {m.empresa, pedido, tipo, SerieTituloMovimento(), m.filial, m.parceiro, saida,
                 valor, m.condicaoPagamento > 0 ? QVariant(m.condicaoPagamento) : QVariant(),
                 m.apelido, saida, QStringLiteral("MOVIM ENTRADA LANC %1").arg(m.lanc), vrComissao,
                 vendedor > 0 ? QVariant(vendedor) : QVariant(), vrComissao < 0 ? -total : total,
                 m.lanc});
    });
    passo("Erro ao inserir parcela(s) do contas a receber cod(43) Msg.Original: ", [&] {
        db.exec(QStringLiteral("INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE,"
                               " PARCELA, VR_PAR, DT_VECTO, DT_VECTO_ORIG, SITUACAO, VR_COMISSAO)"
                               " VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, 'A', ?)"),
                {m.empresa, m.filial, pedido, tipo, SerieTituloMovimento(), valor, saida, saida,
                 vrComissao});
    });
}

bool RecalculaParcelasPagar(db::Database &db, const ChaveTituloPagar &t, int parcelas,
                            int intervalo)
{
    if (parcelas < 1)
        return false;
    db::Transaction tx(db);
    QSqlQuery q = db::lockRows(db,
                               QStringLiteral("SELECT VR_TOTAL, DT_EMISSAO FROM CP_TITULOS WHERE"
                                              " COD_EMP = ? AND COD_FORN = ? AND TITULO = ? AND"
                                              " TIPO_TITULO = ?"),
                               {t.empresa, t.fornecedor, t.titulo, t.tipo});
    if (!q.next())
        return false;
    const double total = q.value(0).toDouble();
    const QDate emissao = db::toDateTime(q.value(1)).date();
    q.finish();
    const std::vector<double> partes = partesIguais(total, parcelas);
    db.exec(QStringLiteral("DELETE FROM CP_PARCELAS WHERE COD_EMPR = ? AND COD_FORN = ? AND"
                           " COD_TITULO = ? AND TIPO = ?"),
            {t.empresa, t.fornecedor, t.titulo, t.tipo});
    for (int i = 1; i <= parcelas; ++i) {
        const QDate vencimento = emissao.addDays(qint64(i) * intervalo);
        db.exec(QStringLiteral("INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO,"
                               " PARCELA, VR_PARCELA, DT_VENCTO, DT_VENCTO_ORIG) VALUES (?, ?, ?,"
                               " ?, ?, ?, ?, ?)"),
                {t.empresa, t.fornecedor, t.titulo, t.tipo, i, partes[size_t(i - 1)], vencimento,
                 vencimento});
    }
    tx.commit();
    return true;
}

bool RecalculaParcelasReceber(db::Database &db, const ChaveTituloReceber &t, int cliente,
                              int parcelas, int intervalo)
{
    if (parcelas < 1)
        return false;
    db::Transaction tx(db);
    const QVariantList chave{t.empresa, t.filial, t.titulo, t.tipo, t.serie};
    QSqlQuery q = db::lockRows(db,
                               QStringLiteral("SELECT VALOR, DATA, VR_COMISSAO FROM CR_TITULO"
                                              " WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO = ?"
                                              " AND TIPO = ? AND SERIE = ? AND COD_CLI = ?"),
                               chave + QVariantList{cliente});
    if (!q.next())
        return false;
    const double total = q.value(0).toDouble();
    const QDate data = db::toDateTime(q.value(1)).date();
    const double comissao = q.value(2).toDouble();
    q.finish();
    const std::vector<double> partes = partesIguais(total, parcelas);
    const std::vector<double> comissoes = partesIguais(comissao, parcelas);
    db.exec(QStringLiteral("DELETE FROM CR_PARCELAS WHERE COD_EMP = ? AND COD_DIV = ? AND"
                           " TITULO = ? AND TIPO = ? AND SERIE = ?"),
            chave);
    for (int i = 1; i <= parcelas; ++i) {
        const QDateTime vencimento = meiaNoite(data.addDays(qint64(i) * intervalo));
        db.exec(QStringLiteral("INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE,"
                               " PARCELA, VR_PAR, DT_VECTO, DT_VECTO_ORIG, SITUACAO, VR_COMISSAO)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'A', ?)"),
                chave + QVariantList{i, partes[size_t(i - 1)], vencimento, vencimento,
                                     comissoes[size_t(i - 1)]});
    }
    tx.commit();
    return true;
}

void SalvaParcelaPagar(db::Database &db, const ChaveTituloPagar &t, int parcela, double valor,
                       const QDate &vencimento, const QString &obs)
{
    if (obs.size() > 40)
        throw Error(QStringLiteral("O campo Obs aceita até 40 caracteres."));
    db.exec(QStringLiteral("UPDATE CP_PARCELAS SET VR_PARCELA = ?, DT_VENCTO = ?, OBS = ? WHERE"
                           " COD_EMPR = ? AND COD_FORN = ? AND COD_TITULO = ? AND TIPO = ? AND"
                           " PARCELA = ?"),
            {ArredondaValor(valor, 2), vencimento, textoOuNulo(obs), t.empresa, t.fornecedor,
             t.titulo, t.tipo, parcela});
}

void SalvaParcelaReceber(db::Database &db, const ChaveTituloReceber &t, int parcela, double valor,
                         const QDate &vencimento)
{
    db.exec(QStringLiteral("UPDATE CR_PARCELAS SET VR_PAR = ?, DT_VECTO = ? WHERE COD_EMP = ?"
                           " AND COD_DIV = ? AND TITULO = ? AND TIPO = ? AND SERIE = ? AND"
                           " PARCELA = ?"),
            {ArredondaValor(valor, 2), meiaNoite(vencimento), t.empresa, t.filial, t.titulo, t.tipo,
             t.serie, parcela});
}

ComplementoTituloPagar LeComplementoTituloPagar(db::Database &db, const ChaveTituloPagar &t)
{
    ComplementoTituloPagar c;
    QSqlQuery q = db.exec(QStringLiteral("SELECT CONTA_RESULTADO_RED, COD_CUSTOS,"
                                         " COD_HIST_PADRAO, OBS FROM CP_TITULOS WHERE COD_EMP = ?"
                                         " AND COD_FORN = ? AND TITULO = ? AND TIPO_TITULO = ?"),
                          {t.empresa, t.fornecedor, t.titulo, t.tipo});
    if (q.next()) {
        c.contaResultado = codigoLido(q.value(0));
        c.centroCusto = codigoLido(q.value(1));
        c.historico = codigoLido(q.value(2));
        c.obs = q.value(3).toString().trimmed();
    }
    return c;
}

void GravaComplementoTituloPagar(db::Database &db, const ChaveTituloPagar &t,
                                 const ComplementoTituloPagar &c)
{
    if (c.obs.size() > 80)
        throw Error(QStringLiteral("O campo Observação aceita até 80 caracteres."));
    db.exec(QStringLiteral("UPDATE CP_TITULOS SET CONTA_RESULTADO_RED = ?, COD_CUSTOS = ?,"
                           " COD_HIST_PADRAO = ?, OBS = ? WHERE COD_EMP = ? AND COD_FORN = ? AND"
                           " TITULO = ? AND TIPO_TITULO = ?"),
            {codigoOuNulo(c.contaResultado), codigoOuNulo(c.centroCusto), codigoOuNulo(c.historico),
             c.obs.isEmpty() ? QVariant() : QVariant(c.obs), t.empresa, t.fornecedor, t.titulo,
             t.tipo});
}

QString DescricaoHistoricoPadrao(db::Database &db, int empresa, int historico)
{
    return db
        .scalar(QStringLiteral("SELECT DESCRICAO FROM TS_HISTORICOPADRAO WHERE COD_EMP = ?"
                               " AND COD_HIST = ?"),
                {empresa, historico})
        .toString()
        .trimmed();
}

std::optional<QString> ValidaTotalParcelasMovimento(double somaParcelas, double vrProdutos,
                                                    const QString &est, const QString &estorno)
{
    double soma = somaParcelas;
    if (est.trimmed() == QLatin1String("S") && estorno.trimmed() == QLatin1String("S"))
        soma = -soma;
    soma = ArredondaValor(soma, 2);
    const double total = ArredondaValor(vrProdutos, 2);
    if (qRound64(soma * 100) == qRound64(total * 100))
        return std::nullopt;
    return QStringLiteral("Somatória das Parcelas difere do Total do Movimento de Entrada.\r"
                          "Realize os ajustes para igualar os totais:\r"
                          "Total das Parcelas: R$ ") +
           formatFloat(QStringLiteral("#,##0.00"), soma) +
           QStringLiteral("\rTotal da Entrada  : R$ ") +
           formatFloat(QStringLiteral("#,##0.00"), total);
}

std::optional<int> PrimeiroVencimentoAnterior(const QList<QDate> &vencimentos, const QDate &hoje)
{
    for (int i = 0; i < vencimentos.size(); ++i)
        if (!vencimentos[i].isValid() || vencimentos[i] < hoje)
            return i;
    return std::nullopt;
}

QString msgVencimentoAnteriorMovimento()
{
    return QStringLiteral("Data de vencimento da parcela não pode ser menor que a data atual!");
}

} // namespace tarvo::receipt
