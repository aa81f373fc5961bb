/*
 * Keeps a second database connection open beside the ERP's, with at most one transaction on each.
 * The six public transaction calls only hand a connection, its guard and a name for the message to
 * inicia, conclui and desfaz, where an empty guard means that no transaction is open. conecta has
 * to come first: it stores the ERP pointer and fills wms_, which the calls then use. In conecta
 * and the transaction calls a caught exception becomes false plus a text, while wms() and erp()
 * throw when there is no connection.
 */
#include "logistics/regras/conexao_wms_via_express.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/transaction.h"

using namespace Qt::StringLiterals;

namespace tarvo::logistics {

namespace {

// A caller that does not want the text may pass null.
void devolve(QString *erro, const QString &texto)
{
    if (erro)
        *erro = texto;
}

QString textoMsg(const QString &inicio, const std::exception &e)
{
    return inicio + u"\rMsg.Original: "_s + db::originalMessage(e);
}

// Begin, commit or roll back one connection's transaction by the exchange's rules.
bool inicia(db::Database *db, std::unique_ptr<db::Transaction> &tx, const QString &banco,
            QString *erro)
{
    if (tx)
        return true;
    try {
        // A missing connection takes the same path as a failed begin, so the caller gets false and
        // a message instead of a null dereference.
        if (!db)
            throw Error(u"Banco de dados não conectado."_s);
        tx = std::make_unique<db::Transaction>(*db);
        return true;
    } catch (const std::exception &e) {
        tx.reset();
        devolve(erro, textoMsg(u"Ocorreu um erro ao INICIAR uma transação no banco de dados "_s +
                                   banco + u"!"_s,
                               e));
        return false;
    }
}

bool conclui(std::unique_ptr<db::Transaction> &tx, const QString &banco, QString *erro)
{
    if (!tx)
        return true;
    try {
        tx->commit();
        tx.reset();
        return true;
    } catch (const std::exception &e) {
        // The failed commit rolled the transaction back.
        tx.reset();
        devolve(erro, textoMsg(u"Ocorreu um erro ao CONCLUIR uma transação no banco de dados "_s +
                                   banco + u"!"_s,
                               e));
        return false;
    }
}

bool desfaz(std::unique_ptr<db::Transaction> &tx, const QString &banco, QString *erro)
{
    if (!tx)
        return true;
    try {
        tx->rollback();
        tx.reset();
        return true;
    } catch (const std::exception &e) {
        // The guard is dropped even when the rollback fails, so the transaction counts as closed
        // and the next begin starts a new one.
        tx.reset();
        devolve(erro, textoMsg(u"Ocorreu um erro ao RETORNAR uma transação no banco de dados "_s +
                                   banco + u"!"_s,
                               e));
        return false;
    }
}

// Both names complete the sentence "no banco de dados ...!", so each carries its own preposition.
const QString kBancoWMS = u"de integração com WMS"_s;
const QString kBancoERP = u"do Tarvo"_s;

} // namespace

ConexaoWMSViaExpress::ConexaoWMSViaExpress(AbreBancoWMS abre) : abre_(std::move(abre))
{
    // An empty function selects the default opener, so conecta can call abre_ without testing it.
    if (!abre_)
        abre_ = [](const DadosConexaoWMSViaExpress &d) { return ConectaWMSViaExpress(d); };
}

ConexaoWMSViaExpress::~ConexaoWMSViaExpress()
{
    // The ERP transaction is released too, but its connection stays open because this class does
    // not own it.
    desconecta();
    txErp_.reset();
}

void ConexaoWMSViaExpress::desconecta()
{
    // The scope's guard rolls an unfinished transaction back before its connection goes.
    try {
        txWms_.reset();
    } catch (...) {
    }
    wms_.reset();
}

bool ConexaoWMSViaExpress::conecta(db::Database &erp, int empresa, int filial, QString *erro)
{
    desconecta();
    // Stored before anything can fail, so the ERP calls work even after conecta returns false. The
    // pointer is not owned: the database must outlive its use here.
    erp_ = &erp;
    tipoErro_.clear();
    LeituraConexaoWMS leitura;
    try {
        leitura = LeConexaoWMSViaExpress(erp, empresa, filial);
    } catch (const std::exception &e) {
        tipoErro_ = u"E"_s;
        devolve(erro, textoMsg(u"ERRO ao pesquisar dados de conexão para banco de dados externo"
                               " WMS ViaExpress!"_s,
                               e));
        return false;
    }
    // A refusal is an answer and not an exception: its text goes out unchanged, without the
    // "Msg.Original" part.
    if (!leitura.conexao) {
        tipoErro_ = u"I"_s;
        devolve(erro, leitura.recusa);
        return false;
    }
    try {
        wms_ = abre_(*leitura.conexao);
        // An opener that returns null is treated like one that throws.
        if (!wms_)
            throw Error(u"Banco de dados não encontrado."_s);
    } catch (const std::exception &e) {
        wms_.reset();
        tipoErro_ = u"E"_s;
        devolve(erro,
                textoMsg(u"ERRO ao conectar com banco de dados externo WMS ViaExpress!"_s, e));
        return false;
    }
    return true;
}

db::Database &ConexaoWMSViaExpress::wms()
{
    if (!wms_)
        throw Error(u"Banco de dados externo WMS ViaExpress não conectado."_s);
    return *wms_;
}

db::Database &ConexaoWMSViaExpress::erp()
{
    if (!erp_)
        throw Error(u"Banco de dados do Tarvo não informado."_s);
    return *erp_;
}

bool ConexaoWMSViaExpress::IniciaTransacaoWMS(QString *erro)
{
    return inicia(wms_.get(), txWms_, kBancoWMS, erro);
}

bool ConexaoWMSViaExpress::ConcluiTransacaoWMS(QString *erro)
{
    return conclui(txWms_, kBancoWMS, erro);
}

bool ConexaoWMSViaExpress::DesfazTransacaoWMS(QString *erro)
{
    return desfaz(txWms_, kBancoWMS, erro);
}

bool ConexaoWMSViaExpress::IniciaTransacaoERP(QString *erro)
{
    return inicia(erp_, txErp_, kBancoERP, erro);
}

bool ConexaoWMSViaExpress::ConcluiTransacaoERP(QString *erro)
{
    return conclui(txErp_, kBancoERP, erro);
}

bool ConexaoWMSViaExpress::DesfazTransacaoERP(QString *erro)
{
    return desfaz(txErp_, kBancoERP, erro);
}

} // namespace tarvo::logistics
