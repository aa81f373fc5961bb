#include "nfe/cancelamento_nf.h"
#include "nfe/cancelamento_nf_leituras.h"
#include "nfe/cancelamento_nf_routines.h"

#include "collection/cancela_boleto.h"
#include "framework/core/errors.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_lock.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "invoicing/item_tax_lookups.h"
#include "invoicing/nfe_step_check.h"
#include "invoicing/nota_por_numero.h"
#include "nfe/distribuicao_nfe.h"
#include "nfe/nfe_cancellation.h"
#include "nfe/nfe_status_service.h"
#include "nfe/nfe_util_2g.h"
#include "nfe/tdm_cancelamento_nfe.h"
#include "nfe/tdm_nfe.h"
#include "receivables/cancelamento_boleto.h"
#include "sales/nf_transferencia_filiais.h"

#include <QDateTime>
#include <QSqlQuery>

namespace tarvo::nfe {

namespace cnf {

int inteiro(const QString &texto)
{
    return texto.trimmed().toInt();
}

// The CFOP row's two marks: a CFOP with EST and ESTORNO "S" carries the supplier's payables.
bool cfopComContasPagar(db::Database &db, int empresa, const QString &cfop)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT EST, ESTORNO FROM TCFO WHERE COD_EMP = ? AND"
                                         " TRIM(COD_FISCAL) = ?"),
                          {empresa, cfop.trimmed()});
    return q.next() && q.value(0).toString().trimmed() == QLatin1String("S") &&
           q.value(1).toString().trimmed() == QLatin1String("S");
}

// The boletos of the invoice's receivable instalments.
QList<int> boletosDaNota(db::Database &db, int empresa, const QString &filial, const QString &nf,
                         const QString &serie)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT P.BOLID FROM CR_PARCELAS P JOIN CR_TITULO T ON"
                                         " T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV AND"
                                         " T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND"
                                         " T.SERIE = P.SERIE WHERE P.COD_EMP = ? AND"
                                         " P.COD_DIV = ? AND P.TITULO = ? AND P.TIPO = 'NF' AND"
                                         " P.SERIE = ? AND P.BOLID IS NOT NULL ORDER BY P.PARCELA"),
                          {empresa, inteiro(filial), inteiro(nf), serie.trimmed()});
    QList<int> ids;
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}

SituacaoBoletoNota situacaoBoleto(db::Database &db, int empresa, int bolId)
{
    const db::RowSet rows =
        receivables::SP_ERP_CONSBOLETOSREIMPRESSAOPORBOLID(db, QString::number(bolId), empresa);
    SituacaoBoletoNota s;
    if (rows.isEmpty())
        return s;
    s.encontrado = true;
    s.flag = rows.value(0, QStringLiteral("FLAG")).toString().trimmed();
    s.ocoReg = rows.value(0, QStringLiteral("OCO_REG")).toString().trimmed();
    return s;
}

QString msgBoletoLiquidado(int bolId)
{
    return QStringLiteral("Cancelamento não permitido! Boleto ") + QString::number(bolId) +
           QStringLiteral(" Liquidado.");
}

std::optional<EntradaTransferencia>
entradaTransferencia(TUdm_CancelamentoNFe &dm, const NotaCancelamentoNF &nota, int empresa)
{
    db::Database &db = dm.adoconn();
    const bool transferencia =
        !db.scalar(QStringLiteral("SELECT 1 FROM CE_MOVIM_NPROC WHERE COD_EMP = ? AND DOC = ?"
                                  " AND COD_FIL_ORIG = ? AND SERIE = ? AND COD_LANC_ORIG = ?"),
                   {empresa, inteiro(nota.nf), inteiro(nota.filial), nota.serie.trimmed(),
                    inteiro(nota.codLanc)})
             .isNull();
    if (!transferencia)
        return std::nullopt;
    invoicing::ConsultaNFPorNumero(dm.adoqrySelect, empresa, inteiro(nota.filial), nota.nf,
                                   nota.serie);
    const db::Dataset &q = dm.adoqrySelect;
    if (q.IsEmpty())
        return std::nullopt;
    dm.adoqrySelect.First();
    EntradaTransferencia e;
    e.codLanc = q.FieldByName(QStringLiteral("COD_LANC")).AsInteger();
    e.filialDestino = q.FieldByName(QStringLiteral("COD_FIL_DEST")).AsInteger();
    e.cliente = q.FieldByName(QStringLiteral("COD_CLI")).AsInteger();
    e.especie = q.FieldByName(QStringLiteral("ESPECIE_NF")).AsString().trimmed();
    if (!sales::ExisteEntradaNFTransferencia(db, e.codLanc, e.filialDestino, empresa,
                                             inteiro(nota.nf), nota.serie.trimmed(), e.cliente,
                                             e.especie))
        return std::nullopt;
    return e;
}

} // namespace cnf

namespace {

// How long the reversal waits for the authority's processed event.
constexpr int kPrazoConsultaSegundos = 10;

// Cancels one boleto inside the reversal: a settled one stops it, a cancelled or missing one
// passes, one of registered collection adds the bank notice to `avisos` (shown after the
// commit).
void cancelaBoleto(db::Database &db, int empresa, int bolId, const QString &justificativa,
                   QStringList &avisos)
{
    const cnf::SituacaoBoletoNota s = cnf::situacaoBoleto(db, empresa, bolId);
    if (s.flag == QLatin1String("1"))
        throw Error(cnf::msgBoletoLiquidado(bolId));
    if (!s.encontrado || s.flag == QLatin1String("2"))
        return;
    if (s.ocoReg == QLatin1String("02"))
        avisos << QStringLiteral("Providenciar cancelamento do Boleto ") + QString::number(bolId) +
                      QStringLiteral(" junto ao Banco: Cobrança Registrada");
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    receivables::SP_ERP_CANCELAOCOREG(db, bolId, empresa);
    // The boleto keeps 40 characters of a justification of up to 255.
    receivables::SP_ERP_CANCELARBOLETO(db, {.PCOD_EMP = empresa,
                                            .PNOSSONUMERO = QString::number(bolId),
                                            .PDATA_CANCEL = db.serverDateTime(),
                                            .PUSUARIO_CANCEL = usuario.nickname,
                                            .PMOTIVO_CANCEL = justificativa.trimmed().left(40)});
}

// The step under way, for the message of a failure.
class Etapas {
public:
    void operator()(const char *nome) { atual_ = QString::fromUtf8(nome); }
    const QString &atual() const { return atual_; }

private:
    QString atual_;
};

// A stop inside the reversal: the message waits until the transaction has rolled back, so no
// row stays locked while it is on the screen.
struct ParadaReversao {
    QString mensagem;
};

[[noreturn]] void interrompe(const QString &mensagem)
{
    throw ParadaReversao{mensagem};
}

struct Reversao {
    TdmNFe &nfe;
    TUdm_CancelamentoNFe &dm;
    const NotaCancelamentoNF &nota;
    db::Database &db;
    int empresa;
    QString nome;
    QString apelido;
    Etapas etapa;
    // What the release took out of the fiscal stock: nothing before it numbered the invoice,
    // nothing for a complementary one.
    bool liberada = false;
    bool complementar = false;
    // Shown once the transaction has ended.
    QStringList avisos;

    void travaNota();
    void consultaNF();
    void estornaTransferencia();
    void zeraLivroFiscal();
    void estornaEstoque(const QString &flag, bool doPrimeiro);
    void controlaEstoque();
    void estornaContasPagar();
    QList<int> pedidosDaNota();
    void desvinculaPedidos(const QList<int> &pedidos);
    void estornaContasReceber();
    void recriaTitulos(const QList<int> &pedidos);
    void registraCancelamento();
    void registraEventoCancelamento(const QString &chave);
    void cancelaRegistroNF();
    void apagaReferencias();
};

void Reversao::travaNota()
{
    QSqlQuery q = db::lockRows(db,
                               QStringLiteral("SELECT FLAG, DENEGADA_ESTORNO, NF,"
                                              " NFE_CHAVEACESSO_NFCOMP FROM NF_LANC WHERE ") +
                                   invoicing::CondicaoNotaPorChave(db),
                               {empresa, cnf::inteiro(nota.filial), cnf::inteiro(nota.codLanc)});
    if (!q.next())
        interrompe(QStringLiteral("NFe não encontrada!"));
    const QString flag = q.value(0).toString().trimmed();
    const QString denegada = q.value(1).toString().trimmed();
    liberada = q.value(2).toInt() > 0;
    complementar = !q.value(3).toString().trimmed().isEmpty();
    q.finish();
    // Another workstation reversed it meanwhile: the second run changes nothing.
    if (flag == QLatin1String("C"))
        interrompe(QStringLiteral("NFe ") + nota.nf.trimmed() +
                   QStringLiteral(" já cancelada anteriormente!"));
    if (nota.nfeStatus.trimmed() == QLatin1String("2") && denegada == QLatin1String("S"))
        interrompe(QStringLiteral("NFe ") + nota.nf.trimmed() +
                   QStringLiteral(" denegada já foi estornada!"));
}

void Reversao::consultaNF()
{
    etapa("Consulta de NF");
    invoicing::ConsultaNFPorNumero(dm.adoqrySelect, empresa, cnf::inteiro(nota.filial), nota.nf,
                                   nota.serie);
}

void Reversao::estornaTransferencia()
{
    etapa("Verificar NF de Transferência");
    const std::optional<cnf::EntradaTransferencia> e = cnf::entradaTransferencia(dm, nota, empresa);
    // Re-read the invoice detail for the steps that follow.
    consultaNF();
    if (!e)
        return;
    // The question was asked before the transaction; unasked here means it never was.
    if (!nota.estornaTransferencia.value_or(false))
        interrompe(QString::fromUtf8(cnf::kAbortaTransferencia));
    etapa("Estorno de Transferência");
    try {
        if (sales::EstornaEntradaNFTransferenciaConfirmada(
                db, e->codLanc, e->filialDestino, empresa, cnf::inteiro(nota.nf),
                nota.serie.trimmed(), e->cliente, e->especie, QStringLiteral("Cancelamento")))
            avisos << QStringLiteral("Movimentação de Estorno Completa.");
    } catch (const Error &erro) {
        interrompe(erro.message() + QStringLiteral("\r") +
                   QString::fromUtf8(cnf::kAbortaTransferencia));
    }
}

void Reversao::zeraLivroFiscal()
{
    etapa("Zera valores do livro fiscal");
    const QString zeros = QStringLiteral("VR_LV_CONTABIL = 0, VR_LV_BASE_CALC_ICMS = 0,"
                                         " VR_LV_OUTRAS = 0, VR_LV_ISENTAS = 0, VR_LV_ICMS = 0");
    db.exec(QStringLiteral("UPDATE NF_LANC SET ") + zeros + QStringLiteral(" WHERE ") +
                invoicing::CondicaoNotaPorChave(db),
            {empresa, cnf::inteiro(nota.filial), cnf::inteiro(nota.codLanc)});
    db.exec(QStringLiteral("UPDATE NF_LANC_ITEM SET ") + zeros +
                QStringLiteral(" WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ?"),
            {empresa, cnf::inteiro(nota.filial), cnf::inteiro(nota.codLanc)});
}

// Each item from the current row (the first when asked) back into or out of stock.
void Reversao::estornaEstoque(const QString &flag, bool doPrimeiro)
{
    db::Dataset &q = dm.adoqrySelect;
    if (doPrimeiro)
        q.First();
    for (; !q.Eof(); q.Next()) {
        const QString produto = q.FieldByName(QStringLiteral("PRODUTO")).AsString().trimmed();
        if (produto.isEmpty())
            continue;
        const QString est = q.FieldByName(QStringLiteral("EST")).AsString().trimmed();
        const QString filial = q.FieldByName(QStringLiteral("COD_DIV")).AsString().trimmed();
        QString tipo, historico;
        if (est == QLatin1String("S")) {
            tipo = QStringLiteral("E");
            historico = QStringLiteral("Cancelamento da NF ");
        } else if (est == QLatin1String("E")) {
            tipo = QStringLiteral("S");
            historico = QStringLiteral("Cancelamento NF ");
        } else {
            continue;
        }
        dm.AlteraEstoqueProdutoCancelamento(
            empresa, filial.toInt(), produto.toInt(),
            q.FieldByName(QStringLiteral("UNID")).AsString().trimmed(), tipo,
            q.FieldByName(QStringLiteral("QTD")).AsFloat(),
            historico + nota.nf.trimmed() + QStringLiteral(" filial ") + filial, apelido, flag);
    }
}

void Reversao::controlaEstoque()
{
    etapa("Controle de Estoque para cancelamento de NF");
    // Only what the release's movement took goes back, under the same conditions.
    if (liberada && !complementar &&
        invoicing::CFOPMovimentaEstoque(db, empresa, nota.cfop.trimmed()))
        estornaEstoque(QStringLiteral("1"), true);
    QString devolucao, tipoMov;
    try {
        devolucao = db.scalar(QStringLiteral("SELECT COALESCE(MAX(GER_ASS_DEV), 'N') FROM"
                                             " NF_LANC_DEVOL_REF WHERE COD_EMP = ? AND"
                                             " COD_LANC = ?"),
                              {empresa, cnf::inteiro(nota.codLanc)})
                        .toString()
                        .trimmed();
    } catch (const std::exception &e) {
        interrompe(QStringLiteral("Erro ao consultar nota gerada pelo Assistente de Devolução! "
                                  "Msg. Original: ") +
                   errorMessage(e));
    }
    if (devolucao != QLatin1String("S"))
        return;
    bool devolveEstoque = false;
    try {
        devolveEstoque = !db.scalar(QStringLiteral("SELECT 1 FROM NF_PARAMETROS WHERE COD_EMP = ?"
                                                   " AND TIPO_MOV_DEVOL IN (0, 2)"),
                                    {empresa})
                              .isNull();
    } catch (const std::exception &e) {
        interrompe(QStringLiteral("Erro ao verificar tipo de movimentação de estoque para o "
                                  "Assistente de Devolução! Msg. Original: ") +
                   errorMessage(e));
    }
    if (devolveEstoque)
        estornaEstoque(QStringLiteral("0"), true);
}

void Reversao::estornaContasPagar()
{
    etapa("Estorno Título Contas a Pagar");
    if (!cnf::cfopComContasPagar(db, empresa, nota.cfop))
        return;
    const QVariantList chave{empresa, cnf::inteiro(nota.codCli), cnf::inteiro(nota.nf),
                             cnf::inteiro(nota.filial)};
    // The instalments go with their titles.
    db.exec(QStringLiteral("DELETE FROM CP_PARCELAS WHERE TIPO = 'NF' AND EXISTS (SELECT 1 FROM"
                           " CP_TITULOS T WHERE T.COD_EMP = CP_PARCELAS.COD_EMPR AND"
                           " T.COD_FORN = CP_PARCELAS.COD_FORN AND"
                           " T.TITULO = CP_PARCELAS.COD_TITULO AND T.TIPO_TITULO = 'NF' AND"
                           " T.COD_EMP = ? AND T.COD_FORN = ? AND T.TITULO = ? AND T.COD_DIV = ?"
                           " AND T.SITUACAO = 'A')"),
            chave);
    db.exec(QStringLiteral("DELETE FROM CP_TITULOS WHERE COD_EMP = ? AND COD_FORN = ? AND"
                           " TITULO = ? AND COD_DIV = ? AND TIPO_TITULO = 'NF' AND"
                           " SITUACAO = 'A'"),
            chave);
}

QList<int> Reversao::pedidosDaNota()
{
    etapa("Consulta Pedido(s) Relacionado(s) a NF");
    const db::RowSet rows = SP_ERP_CONSNFPEDIDOCANCEL(db, empresa, cnf::inteiro(nota.codLanc),
                                                      cnf::inteiro(nota.filial));
    QList<int> pedidos;
    for (int i = 0; i < rows.size(); ++i)
        pedidos << rows.value(i, QStringLiteral("COD_PED")).toInt();
    return pedidos;
}

void Reversao::desvinculaPedidos(const QList<int> &pedidos)
{
    for (int pedido : pedidos) {
        etapa("Controle Pedido Relacionado com a NF");
        // The order by its key, the company an expression on PostgreSQL: never analysed, a
        // shallow index led by the company prices like the key and walks all its orders.
        db.exec(QStringLiteral("UPDATE PV_PEDIDO SET NF = 0, SERIE = '0', COD_FIL_NF = NULL"
                               " WHERE ") +
                    db::columnLeadingNoIndex(db, QStringLiteral("COD_EMP")) +
                    QStringLiteral(" = ? AND COD_PED = ? AND NF = ? AND SERIE = ? AND"
                                   " COD_FIL_NF = ?"),
                {empresa, pedido, cnf::inteiro(nota.nf), nota.serie.trimmed(),
                 cnf::inteiro(nota.filial)});
    }
}

void Reversao::estornaContasReceber()
{
    etapa("Cancelamento de Boleto(s)");
    for (int id : cnf::boletosDaNota(db, empresa, nota.filial, nota.nf, nota.serie))
        cancelaBoleto(db, empresa, id, nota.justificativa, avisos);
    etapa("Estorno Título Contas a Receber");
    const QVariantList chave{empresa, cnf::inteiro(nota.nf), cnf::inteiro(nota.filial),
                             nota.serie.trimmed()};
    // The instalments go with their titles.
    db.exec(QStringLiteral("DELETE FROM CR_PARCELAS WHERE COD_EMP = ? AND TITULO = ? AND"
                           " TIPO = 'NF' AND COD_DIV = ? AND SERIE = ?"),
            chave);
    db.exec(QStringLiteral("DELETE FROM CR_TITULO WHERE COD_EMP = ? AND TITULO = ? AND"
                           " TIPO = 'NF' AND COD_DIV = ? AND SERIE = ?"),
            chave);
}

void Reversao::recriaTitulos(const QList<int> &pedidos)
{
    RecriaTitulosPedidosNF(dm, empresa, pedidos, [this](const char *nome) { etapa(nome); });
}

void Reversao::registraCancelamento()
{
    const QString status = nota.nfeStatus.trimmed();
    if (status == QLatin1String("2") && nota.denegadaEstorno.trimmed() != QLatin1String("S")) {
        etapa("Estorno da NF por Denegação");
        db.exec(QStringLiteral("DELETE FROM NF_PEDIDO WHERE COD_EMP = ? AND COD_DIV = ? AND"
                               " COD_LANC = ?"),
                {empresa, cnf::inteiro(nota.filial), cnf::inteiro(nota.codLanc)});
        SP_ERP_ESTORNO_NFE_DENEGADA(db, {.PCOD_EMP = empresa,
                                         .PCOD_DIV = cnf::inteiro(nota.filial),
                                         .PCOD_LANC = cnf::inteiro(nota.codLanc),
                                         .PUSUARIO = nome,
                                         .PDATA = db.serverDateTime()});
        return;
    }
    // "1" too: a run that stopped after the authority cancelled is run again.
    if (status != QLatin1String("0") && status != QLatin1String("1"))
        return;
    etapa("Cancelamento do Registro da NF");
    const QString chave = nota.chave.trimmed();
    // A paper invoice (no NF-e key) has no event at the authority: only its record.
    if (!chave.isEmpty())
        registraEventoCancelamento(chave);
    cancelaRegistroNF();
}

void Reversao::registraEventoCancelamento(const QString &chave)
{
    const QString tipoEmissao = chave.mid(34, 1);
    const QString uf = nfe.adodts_NFEParametros.Active()
                           ? nfe.adodts_NFEParametros.FieldByName(QStringLiteral("UF_EMISSAO"))
                                 .AsString()
                                 .trimmed()
                           : QString();
    const QString autorizador = RetornaAutorizadorTipoEmissao(nfe, tipoEmissao, uf);
    const int ambiente = nfe.adodts_NFEStatus.Active()
                             ? nfe.adodts_NFEStatus.FieldByName(QStringLiteral("AMBIENTE"))
                                   .AsString()
                                   .trimmed()
                                   .toInt()
                             : 0;
    const QString certificado =
        nfe.adodts_NFEParametros.Active()
            ? nfe.adodts_NFEParametros.FieldByName(QStringLiteral("PATH_CERTIFICADO_DIGITAL"))
                  .AsString()
                  .trimmed()
            : QString();
    QString procEvento, resultado;
    {
        // The transaction holds the invoice's rows meanwhile.
        const PrazoCurtoServicoNFe prazo(kPrazoConsultaSegundos);
        GravaDistribuicaoEventoNFe(nfe, autorizador, ambiente, certificado, QStringLiteral("4.00"),
                                   chave, procEvento, resultado);
    }
    if (resultado != QLatin1String("101"))
        interrompe(QStringLiteral("Erro ao Realizar processos de Cancelamento. Tente novamente!"
                                  "\rOrigem do Erro: Criação Arquivo Distribuição Cancelamento."
                                  "\rMsg. Orig.: ") +
                   resultado);
}

void Reversao::cancelaRegistroNF()
{
    // The cancellation's day and time are the issuing branch's, whatever zone this machine runs in.
    const QDateTime agora = db::DataHoraFiscal(db, empresa, cnf::inteiro(nota.filial));
    SP_ERP_CancelNF(db, {.pCOD_FIL = cnf::inteiro(nota.filial),
                         .pCOD_EMP = empresa,
                         .pNF = cnf::inteiro(nota.nf),
                         .pSERIE = nota.serie.trimmed(),
                         .PUSER_CANC = nome,
                         .HR_CANC = agora.time().toString(QStringLiteral("HH:mm")),
                         .DT_CANC = QDateTime(agora.date(), QTime(0, 0))});
}

void Reversao::apagaReferencias()
{
    etapa("Exclusão das referências da NF");
    for (const char *tabela : {"NF_LANC_DEVOL_REF", "NF_LANC_CUPOM_REF"})
        db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(tabela) +
                    QStringLiteral(" WHERE COD_EMP = ? AND COD_LANC = ? AND COD_DIV = ?"),
                {empresa, cnf::inteiro(nota.codLanc), cnf::inteiro(nota.filial)});
}

} // namespace

void RecriaTitulosPedidosNF(TUdm_CancelamentoNFe &dm, int empresa, const QList<int> &pedidos,
                            const std::function<void(const char *)> &etapa)
{
    db::Database &db = dm.adoconn();
    for (int pedido : pedidos) {
        etapa("Consulta Títulos recriação contas a pagar");
        dm.tbPedido.Close();
        dm.tbPedido.setSql(QStringLiteral("SELECT * FROM PV_PEDIDO WHERE ") +
                           db::columnLeadingNoIndex(db, QStringLiteral("COD_EMP")) +
                           QStringLiteral(" = ? AND COD_PED = ?"));
        dm.tbPedido.setParams({empresa, pedido});
        dm.tbPedido.Open();
        if (dm.tbPedido.IsEmpty())
            continue;
        etapa("Consulta informações de CPG do(s) pedido(s)");
        dm.tb_cpg.Close();
        dm.tb_cpg.setSql(QStringLiteral("SELECT * FROM TCPG WHERE COD_EMP = ? AND COD_PAGTO = ?"));
        dm.tb_cpg.setParams(
            {empresa, dm.tbPedido.FieldByName(QStringLiteral("COD_PAGTO")).AsInteger()});
        dm.tb_cpg.Open();
        etapa("Consulta Cliente Pessoa Jurídica ou Física");
        dm.tbCliente.Close();
        dm.tbCliente.setSql(QStringLiteral("SELECT * FROM TCLIENTES WHERE ") +
                            db::customerByKey(db));
        dm.tbCliente.setParams(
            {empresa, dm.tbPedido.FieldByName(QStringLiteral("COD_CLI")).AsInteger()});
        dm.tbCliente.Open();
        etapa("Recriação Título(s) contas a receber");
        const QString financeiro =
            db.scalar(QStringLiteral("SELECT HAB_FINANCEIRO FROM VD_TIPOMOVTO WHERE COD_EMP = ?"
                                     " AND COD_TIPO_OP = ?"),
                      {empresa, dm.tbPedido.FieldByName(QStringLiteral("TIPO_MOVTO")).Value()})
                .toString()
                .trimmed();
        if (financeiro == QLatin1String("S"))
            dm.RecriaTituloReceberPedido(dm.tbPedido, dm.tb_cpg, dm.tb_cpg_it);
    }
}

bool RespostaCancelada(const QString &cStat)
{
    static const QStringList cancelados{QStringLiteral("101"), QStringLiteral("135"),
                                        QStringLiteral("151"), QStringLiteral("155"),
                                        QStringLiteral("573")};
    return cancelados.contains(cStat.trimmed());
}

EstornoNF EstornaNF(TdmNFe &nfe, TUdm_CancelamentoNFe &dm, const NotaCancelamentoNF &nota,
                    const QString &sucesso)
{
    db::Database &db = dm.adoconn();
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    Reversao r{nfe, dm, nota, db, db::currentCompany(), usuario.name, usuario.nickname, {}};
    EstornoNF estorno;

    std::optional<db::Transaction> tx;
    try {
        tx.emplace(db);
    } catch (const std::exception &e) {
        estorno.parada = QStringLiteral("Erro na inicialização da transação do cancelamento. "
                                        "Tente novamente!\rMsg. Original: ") +
                         errorMessage(e);
        return estorno;
    }
    try {
        r.travaNota();
        r.estornaTransferencia();
        r.zeraLivroFiscal();
        r.controlaEstoque();
        r.estornaContasPagar();
        const QList<int> pedidos = r.pedidosDaNota();
        r.desvinculaPedidos(pedidos);
        r.estornaContasReceber();
        r.recriaTitulos(pedidos);
        r.registraCancelamento();
        r.apagaReferencias();
    } catch (const ParadaReversao &p) {
        tx.reset();
        estorno.parada = p.mensagem;
        return estorno;
    } catch (const db::AbortError &) {
        throw;
    } catch (const std::exception &e) {
        tx.reset();
        estorno.parada = QStringLiteral("Erro ao Realizar processos de Cancelamento. Tente "
                                        "novamente!\rOrigem do Erro: ") +
                         r.etapa.atual() + QStringLiteral("\rMsg. Orig.: ") + errorMessage(e);
        return estorno;
    }
    try {
        tx->commit();
    } catch (const std::exception &e) {
        estorno.parada = QStringLiteral("Erro ao armazenar informações COMMIT no banco de dados. "
                                        "Mensagem Original : ") +
                         errorMessage(e);
        return estorno;
    }
    estorno.avisos = r.avisos;
    estorno.sucesso = sucesso.isEmpty() ? QStringLiteral("NF ") + nota.nf.trimmed() +
                                              QStringLiteral(" cancelada com sucesso!")
                                        : sucesso;
    return estorno;
}

} // namespace tarvo::nfe
