#include "sales/transferencia_filial_execucao.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "invoicing/item_tax_lookups.h"
#include "invoicing/nfe_step_check.h"
#include "stock/branch_transfer_entry.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

#include <utility>

using namespace Qt::StringLiterals;

namespace tarvo::sales {

namespace {

int inteiro(const QVariant &v)
{
    return v.isNull() ? 0 : v.toInt();
}

void marca(ExecucaoTransferencia &e, LinhaTransferencia linha, EstadoLinha estado)
{
    if (e.marcaLinha)
        e.marcaLinha(linha, estado);
}

// The boxes of a step, kept while its transaction is open. Declared before the transaction, it
// is gone after it: the boxes come once the step has committed or rolled back.
class AvisosDoPasso {
public:
    AvisosDoPasso() = default;
    AvisosDoPasso(const AvisosDoPasso &) = delete;
    AvisosDoPasso &operator=(const AvisosDoPasso &) = delete;
    ~AvisosDoPasso()
    {
        for (const auto &[texto, tipo] : avisos_) {
            try {
                MensagemSistema(texto, tipo);
            } catch (...) {
                // a box that cannot be shown must not end the run
            }
        }
    }
    void erro(const QString &texto) { avisos_.append({texto, u"E"_s}); }

private:
    QList<std::pair<QString, QString>> avisos_;
};

// Reports a failed step: the caller's transaction scope has rolled back (or rolls back) its work.
void FalhaTransferencia(ExecucaoTransferencia &e, LinhaTransferencia linha,
                        const QString &mensagem, AvisosDoPasso &avisos)
{
    e.log += u"\nATENÇÃO! Ocorreram erros durante o processo da Transferência!\n"_s + mensagem +
             u"\n"_s;
    marca(e, linha, EstadoLinha::Falhou);
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    avisos.erro(usuario.name +
                u", ATENÇÃO! Ocorreram erros durante o processo da Transferência. "
                "Salve esta mensagem e o log de Transferência e entre em contato com o "
                "suporte técnico!\nMsg.Original: "_s +
                mensagem);
}

// Outside any transaction: shown at once.
void FalhaTransferencia(ExecucaoTransferencia &e, LinhaTransferencia linha,
                        const QString &mensagem)
{
    AvisosDoPasso avisos;
    FalhaTransferencia(e, linha, mensagem, avisos);
}

DocumentosTransferencia &documentos(ExecucaoTransferencia &e)
{
    if (!e.registro.documentos)
        e.registro.documentos = DocumentosTransferencia{};
    return *e.registro.documentos;
}

bool grava(db::Database &db, ExecucaoTransferencia &e, AvisosDoPasso &avisos)
{
    const CabecalhoTransferencia &c = e.registro.cabecalho;
    const bool existe = c.codTrans > 0 && TransferenciaExiste(db, c.empresa, c.codTrans);
    QString falha;
    if (GravaTransferencia(db, e.registro, existe ? 1 : 0, &falha))
        return true;
    avisos.erro(falha);
    return false;
}

// The parameter row, or false after its message.
bool parametro(db::Database &db, const CabecalhoTransferencia &c, ParametroTransferencia &p,
               const QString &etapa)
{
    try {
        if (LeParametroTransferencia(db, c.empresa, c.filialOrigem, c.filialDestino, p))
            return true;
        MensagemSistema(u"Não há parâmetros cadastrados para essa filial de Orgigem!\nPor favor, "
                        "realize o cadastro de parâmetros para esta filial de origem e tente "
                        "novamente."_s,
                        u"I"_s);
    } catch (const std::exception &ex) {
        MensagemSistema(u"ERRO ao realizar pesquisa de parâmetros da Transferência ("_s + etapa +
                            u")!\nMsg.Original: "_s + errorMessage(ex),
                        u"E"_s);
    }
    return false;
}

// A continued transfer's documents from its record; false after the message.
bool leDocumentos(db::Database &db, ExecucaoTransferencia &e)
{
    const CabecalhoTransferencia &c = e.registro.cabecalho;
    try {
        QSqlQuery q = db.exec(u"SELECT COD_DIV_PED, COD_PED, COD_DIV_MOVIM, COD_LANC_MOVIM,"
                              " COD_DIV_NF, COD_LANC_NF, NF FROM CE_DOCTOS_TRANSFERENCIA_FILIAL"
                              " WHERE COD_EMP = ? AND COD_TRANS = ?"_s,
                              {c.empresa, c.codTrans});
        DocumentosTransferencia d;
        if (q.next())
            d = {q.value(0), q.value(1), q.value(2), q.value(3),
                 q.value(4), q.value(5), q.value(6)};
        e.registro.documentos = d;
    } catch (const std::exception &ex) {
        MensagemSistema(u"ERRO ao realizar pesquisa dos Documentos da Transferência!\n"
                        "Msg.Original: "_s +
                            errorMessage(ex),
                        u"E"_s);
        return false;
    }
    return true;
}

// Where the NF-e of a continued transfer stands: its steps are done once it is authorised,
// and sent and answered ('5') leaves only the DANFE.
DestinoTransferencia situacaoNFe(db::Database &db, int codLancNF)
{
    QSqlQuery q = db.exec(u"SELECT FLAG, NFE_STATUS, NFE_SITUACAO, NFE_PROTOCOLO_NFE FROM NF_LANC"
                          " WHERE COD_LANC = ?"_s,
                          {codLancNF});
    if (!q.next())
        return DestinoTransferencia::GerarNFe;
    const auto texto = [&q](int i) { return q.value(i).toString().trimmed(); };
    if (texto(0) != u"I"_s || texto(1) != u"0"_s || texto(3).isEmpty())
        return DestinoTransferencia::GerarNFe;
    if (texto(2) == u"7"_s)
        return DestinoTransferencia::Entrada;
    if (texto(2) == u"5"_s)
        return DestinoTransferencia::ImprimirDANFE;
    return DestinoTransferencia::GerarNFe;
}

bool criaPedido(db::Database &db, ExecucaoTransferencia &e, const ParametroTransferencia &p,
                const PassosTransferencia &passos)
{
    CabecalhoTransferencia &c = e.registro.cabecalho;
    const int numeroAntes = c.codTrans;
    AvisosDoPasso avisos;
    try {
        db::Transaction tx(db);
        QString mensagem;
        int pedido = 0;
        if (!passos.geraPedido(db, c.empresa, c.filialOrigem, p.codCli, p.tipoMovto, e.data,
                               mensagem, pedido, e.itens)) {
            FalhaTransferencia(e, LinhaTransferencia::Pedido, mensagem, avisos);
            return false;
        }
        DocumentosTransferencia &d = documentos(e);
        d.codDivPed = c.filialOrigem;
        d.codPed = pedido;
        e.log += u"   OK! Pedido de venda gerado: "_s + QString::number(pedido) + u"\n\n"_s;
        // The order is never left without its transfer's records.
        if (!grava(db, e, avisos)) {
            marca(e, LinhaTransferencia::Pedido, EstadoLinha::Falhou);
            e.registro.documentos.reset();
            return false;
        }
        try {
            tx.commit();
        } catch (const std::exception &ex) {
            c.codTrans = numeroAntes;
            e.registro.documentos.reset();
            for (auto l : {LinhaTransferencia::Pedido, LinhaTransferencia::NotaFiscal,
                           LinhaTransferencia::Entrada})
                marca(e, l, EstadoLinha::Falhou);
            avisos.erro(u"ERRO ao realizar commit da transação no banco de dados (efetivar "
                        "operação-PEDIDO)!\nMsg.Original: "_s +
                        errorMessage(ex));
            return false;
        }
    } catch (const std::exception &ex) {
        c.codTrans = numeroAntes;
        e.registro.documentos.reset();
        avisos.erro(u"ERRO ao iniciar transação no banco de dados!\nMsg.Original: "_s +
                    errorMessage(ex));
        return false;
    }
    return true;
}

// The invoice (unless recorded), its fiscal stock and the record update, in one transaction.
bool criaNotaFiscal(db::Database &db, ExecucaoTransferencia &e, const ParametroTransferencia &p,
                    const PassosTransferencia &passos)
{
    const CabecalhoTransferencia &c = e.registro.cabecalho;
    DocumentosTransferencia &d = documentos(e);
    const DocumentosTransferencia antes = d;
    AvisosDoPasso avisos;
    // The invoice routine's own boxes (a failed address row) wait for the transaction too.
    MensagensAdiadas adiadas;
    try {
        db::Transaction tx(db);
        if (inteiro(d.nf) <= 0 || inteiro(d.codLancNF) <= 0) {
            QString mensagem;
            int codLanc = 0, numero = 0;
            if (!passos.geraNFe(db, c.empresa, p.codDivNFe, c.filialOrigem, inteiro(d.codPed),
                                p.codCli, e.transportadora, p.codTratFisc, p.cfop,
                                db.serverDateTime(), mensagem, codLanc, numero)) {
                FalhaTransferencia(e, LinhaTransferencia::NotaFiscal, mensagem, avisos);
                return false;
            }
            d.codDivNF = p.codDivNFe;
            d.codLancNF = codLanc;
            d.nf = numero;
            if (p.tipoEstq.trimmed() == u"S"_s &&
                invoicing::CFOPMovimentaEstoque(db, c.empresa, p.cfop))
                MovimentaEstoqueNF(db, c.empresa, p.codDivNFe, numero, u"1"_s);
        }
        if (!grava(db, e, avisos)) {
            d = antes;
            marca(e, LinhaTransferencia::NotaFiscal, EstadoLinha::Falhou);
            return false;
        }
        tx.commit();
    } catch (const std::exception &ex) {
        d = antes;
        FalhaTransferencia(e, LinhaTransferencia::NotaFiscal, errorMessage(ex), avisos);
        return false;
    }
    return true;
}

} // namespace

PassosTransferencia::PassosTransferencia() : geraEntrada(stock::GeraEntradaTransferenciaFiliais)
{
}

// The run writes an order, an invoice and an entry: the user must be allowed to include in the
// routine, from the stock menu or the invoice menu.
bool PodeTransferir(db::Database &db, int empresa)
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    for (const QString &sistema : {u"Estoques"_s, u"Nota Fiscal"_s})
        if (app::DireitosPorRotina(db, usuario.userCode, empresa, sistema,
                                   u"Transferência entre Filiais"_s)
                .permite(app::Direito::Incluir))
            return true;
    MensagemSistema(u"ATENÇÃO! Usuário sem permissão para incluir na rotina Transferência entre "
                    "Filiais."_s,
                    u"I"_s);
    return false;
}

bool LeParametroTransferencia(db::Database &db, int empresa, int origem, int destino,
                              ParametroTransferencia &p)
{
    QSqlQuery q = db.exec(u"SELECT COD_DIV_NFE, TIPO_MOVTO, COD_CLI, COD_FORN, CFOP,"
                          " COD_TRAT_FISC, COD_TRANSP, TIPO_ESTQ, HAB_EDC_VR_UNIT"
                          " FROM CE_PARAM_TRANSF_FILIAL WHERE COD_EMP = ? AND COD_DIV = ?"
                          " AND COD_DIV_DEST = ?"_s,
                          {empresa, origem, destino});
    if (!q.next())
        return false;
    p = {inteiro(q.value(0)),           inteiro(q.value(1)), inteiro(q.value(2)),
         inteiro(q.value(3)),           q.value(4).toString().trimmed(),
         inteiro(q.value(5)),           inteiro(q.value(6)), q.value(7).toString(),
         q.value(8).toString().trimmed()};
    return true;
}

void MovimentaEstoqueNF(db::Database &db, int empresa, int filialNF, int nf,
                        const QString &tipoBaixa)
{
    db::Dataset itens(db);
    invoicing::ConsultaNFPorNumero(itens, empresa, filialNF, QString::number(nf),
                                   invoicing::RetornaSerieNFFilial(db, empresa, filialNF));
    const QString usuario = db::currentNickname();
    for (itens.First(); !itens.Eof(); itens.Next()) {
        const auto campo = [&itens](const char *nome) {
            return itens.FieldByName(QLatin1String(nome)).AsString().trimmed();
        };
        const QString est = campo("EST");
        if (est != u"S"_s && est != u"E"_s)
            continue;
        const QString historico = (est == u"S"_s ? u"Saída de produto pela NF "_s
                                                 : u"Entrada de produto pela NF "_s) +
                                  campo("NF") + u" filial "_s + campo("COD_DIV");
        stock::MovimentaEstoque(db, empresa, campo("COD_DIV").toInt(), campo("PRODUTO").toInt(),
                                campo("UNID"), est,
                                itens.FieldByName(u"QTD"_s).AsFloat(), historico, usuario,
                                tipoBaixa, u"N"_s, u"S"_s);
    }
}

DestinoTransferencia ExecutaTransferencia(db::Database &db, ExecucaoTransferencia &e,
                                          const PassosTransferencia &passos)
{
    const CabecalhoTransferencia &c = e.registro.cabecalho;
    if (!PodeTransferir(db, c.empresa))
        return DestinoTransferencia::Falhou;
    ParametroTransferencia p;
    if (!parametro(db, c, p, u"Geração"_s))
        return DestinoTransferencia::Falhou;
    e.log += (e.continuando ? u"Continuando Transferência...\n\n"_s
                            : u"Iniciando Transferência...\n\n"_s) +
             u"   Transferência nº: "_s;
    // A new transfer is numbered with its first record: its number is written in then.
    const qsizetype posicaoNumero = e.log.size();
    const bool semNumero = c.codTrans <= 0;
    e.log += (semNumero ? QString() : QString::number(c.codTrans)) + u", data: "_s +
             e.data.toString(u"dd/MM/yyyy"_s) + u"\n\n"_s;
    if (e.continuando) {
        if (!leDocumentos(db, e))
            return DestinoTransferencia::Falhou;
        const DocumentosTransferencia &d = *e.registro.documentos;
        if (inteiro(d.codLancNF) > 0) {
            const DestinoTransferencia destino = situacaoNFe(db, inteiro(d.codLancNF));
            if (destino != DestinoTransferencia::GerarNFe) {
                if (inteiro(d.codPed) > 0)
                    e.log += u"Pedido de Venda já gerado! Pedido nº "_s +
                             QString::number(inteiro(d.codPed)) + u"\n\n"_s;
                return destino;
            }
        }
    }
    marca(e, LinhaTransferencia::Inicio, EstadoLinha::Concluida);
    marca(e, LinhaTransferencia::Pedido, EstadoLinha::Atual);
    const bool temPedido =
        e.registro.documentos && inteiro(e.registro.documentos->codPed) > 0;
    if (temPedido)
        e.log += u"Pedido de Venda já gerado! Pedido nº "_s +
                 QString::number(inteiro(e.registro.documentos->codPed)) + u"\n\n"_s;
    else
        e.log += u"Criando pedido de venda da filial de Origem para a filial de Destino...\n\n"_s;
    if (!temPedido && !criaPedido(db, e, p, passos))
        return DestinoTransferencia::Falhou;
    if (semNumero && c.codTrans > 0)
        e.log.insert(posicaoNumero, QString::number(c.codTrans));

    marca(e, LinhaTransferencia::Pedido, EstadoLinha::Concluida);
    marca(e, LinhaTransferencia::NotaFiscal, EstadoLinha::Atual);
    const DocumentosTransferencia &d = documentos(e);
    if (inteiro(d.nf) > 0 && inteiro(d.codLancNF) > 0)
        e.log += u"NFe de Transferência já gerada! NFe nº "_s + QString::number(inteiro(d.nf)) +
                 u" - Lançamento nº "_s + QString::number(inteiro(d.codLancNF)) + u"\n\n"_s;
    else
        e.log += u"Inciando processo de geração da NFe de Transferência...\n"_s;
    if (!criaNotaFiscal(db, e, p, passos))
        return DestinoTransferencia::Falhou;
    return DestinoTransferencia::GerarNFe;
}

bool ExecutaEntradaTransferencia(db::Database &db, ExecucaoTransferencia &e,
                                 const PassosTransferencia &passos)
{
    CabecalhoTransferencia &c = e.registro.cabecalho;
    marca(e, LinhaTransferencia::Inicio, EstadoLinha::Concluida);
    marca(e, LinhaTransferencia::Pedido, EstadoLinha::Concluida);
    ParametroTransferencia p;
    if (!parametro(db, c, p, u"Entrada"_s)) {
        FalhaTransferencia(e, LinhaTransferencia::Entrada,
                           u"Parâmetros da Transferência não encontrados."_s);
        return false;
    }
    DocumentosTransferencia &d = documentos(e);
    const DocumentosTransferencia antes = d;
    const QString statusAntes = c.status;
    AvisosDoPasso avisos;
    try {
        db::Transaction tx(db);
        marca(e, LinhaTransferencia::NotaFiscal, EstadoLinha::Concluida);
        if (inteiro(d.codLancMovim) > 0) {
            e.log += u"Lançamento de entrada já gerado! Lançamento nº "_s +
                     QString::number(inteiro(d.codLancMovim)) + u"\n\n"_s;
        } else {
            e.log += u"   OK! Nota Fiscal gerada: \n* Lançamento: "_s +
                     QString::number(inteiro(d.codLancNF)) + u"\n* Nº NFe: "_s +
                     QString::number(inteiro(d.nf)) + u"\n\n"_s;
            marca(e, LinhaTransferencia::Entrada, EstadoLinha::Atual);
            e.log += u"Incluindo lançamento de entrada na filial da Transferência...\n"_s;
            QString mensagem;
            int entrada = 0;
            if (!passos.geraEntrada(db, c.empresa, c.filialDestino, p.codForn,
                                    inteiro(d.codDivNF), inteiro(d.codLancNF), p.cfop, mensagem,
                                    entrada)) {
                FalhaTransferencia(e, LinhaTransferencia::Entrada, mensagem, avisos);
                return false;
            }
            d.codDivMovim = c.filialDestino;
            d.codLancMovim = entrada;
            e.log += u"    OK! Lançamento de entrada gerado: "_s + QString::number(entrada) +
                     u"\n\n"_s;
        }
        const bool completa = inteiro(d.codPed) > 0 && inteiro(d.codLancMovim) > 0 &&
                              inteiro(d.codLancNF) > 0 && inteiro(d.nf) > 0;
        c.status = completa ? u"F"_s : u"A"_s;
        if (!grava(db, e, avisos)) {
            d = antes;
            c.status = statusAntes;
            marca(e, LinhaTransferencia::Entrada, EstadoLinha::Falhou);
            return false;
        }
        try {
            tx.commit();
        } catch (const std::exception &ex) {
            d = antes;
            c.status = statusAntes;
            for (auto l : {LinhaTransferencia::Pedido, LinhaTransferencia::NotaFiscal})
                marca(e, l, EstadoLinha::Falhou);
            FalhaTransferencia(e, LinhaTransferencia::Entrada, errorMessage(ex), avisos);
            avisos.erro(u"ERRO ao realizar commit da transação no banco de dados (efetivar "
                        "operação-LANÇAMENTO DE ENTRADA)!\nMsg.Original: "_s +
                        errorMessage(ex));
            return false;
        }
    } catch (const std::exception &ex) {
        d = antes;
        c.status = statusAntes;
        FalhaTransferencia(e, LinhaTransferencia::Entrada, errorMessage(ex), avisos);
        return false;
    }
    marca(e, LinhaTransferencia::Entrada, EstadoLinha::Concluida);
    e.log += u"Transferência concluída com sucesso! "_s;
    return true;
}

void AtualizaStatusTransferencia(db::Database &db, int empresa, int codTrans,
                                 const QString &status)
{
    db.exec(u"UPDATE CE_TRANSFERENCIA_FILIAL SET STATUS = ? WHERE COD_EMP = ? AND COD_TRANS = ?"_s,
            {status, empresa, codTrans});
}

} // namespace tarvo::sales
