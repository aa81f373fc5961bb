#pragma once

// The operations of the loading window that change a van load besides its effectuation: the
// opening of a new load, the negative-stock release, the recharge and the cancellation. Each
// runs headless through db::runWithRetries, claims the load with ReservaCarregamento in its own
// transaction and locks the products' stock rows (stock::lockStockRows, code order) before any
// movement. Nothing is shown here: refusals and failures come back as text.

#include "retail/documentos_pronta_entrega.h"
#include "retail/efetivacao_carregamento.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::jobs {
class JobControl;
}

namespace tarvo::sales {
class SenhasLiberacao;
}

namespace tarvo::retail {

// The date prompt of a new load: empty when `escolhida` may be used, else
// "Data escolhida deve ser maior ou igual a data de hoje!".
QString ValidaDataNovoCarregamento(const QDate &escolhida, const QDate &hoje);

struct AberturaCarregamento {
    bool aceito = false;
    int idCarregto = 0;
    QString mensagem;
    explicit operator bool() const { return aceito; }
};

// ValidarAbertura for "Novo": with the company's loads of the branch locked, refuses when one
// is in a status other than "C" or "F" ("Filial Pronta Entrega já possui um carregamento em
// andamento! Não é possível criar outro!"), else inserts the new load in "A" (server date,
// USUARIO_CAD, DATAHORA_CAD), in the same transaction.
AberturaCarregamento ValidarAbertura(db::Database &db, int empresa, int filialPE,
                                     const QString &usuario);

struct LiberacaoEstoqueNegativo {
    bool liberado = false;
    // "Informe a senha" (blank), "Senha inválida" (refused, the field is emptied), or the wait
    // the release check imposes after refusals.
    QString mensagem;
};

// Whether the sales parameters block orders without stock (BLOQ_PED_ESTQ_ZER 'S').
bool BloqueiaEstoqueNegativo(db::Database &db);

// The "Confirmar" of the negative-stock release: the typed password checked on the release
// passwords' service (SenhaLiberacao::EstoqueZerado), with its refusal waits and log.
LiberacaoEstoqueNegativo DesbloqueiaEstoqueNegativo(db::Database &db,
                                                    sales::SenhasLiberacao &senhas,
                                                    const QString &digitada);

// The progress lines of a recharge and of a cancellation.
QStringList PassosRecarga();
QStringList PassosCancelamento();

struct RecargaCarregamento {
    int empresa = 0;
    int idCarregto = 0;
    UsuarioProntaEntrega usuario;
};

// EfetivarRecarga: on a load in "T", the distribution centre's order and the van branch's entry
// of QTD - QTD_CARREG_ANT of every row where that is positive, a new PE_CARREGTO_RECARGA_DOCTOS
// row and QTD_CARREG_ANT brought up to QTD, all in one transaction. Refused with "Não existem
// produtos com quantidade de recarga para efetivação!" when nothing is to be transferred (also
// when another workstation's recharge took it first).
ResultadoEfetivacao EfetivarRecarga(db::Database &db, const RecargaCarregamento &r,
                                    jobs::JobControl &control);

struct CancelamentoCarregamento {
    int empresa = 0;
    int idCarregto = 0;
    UsuarioProntaEntrega usuario;
    QString motivo; // asked by the window ("Motivo"), kept in the order's cancellation
};

// ExecutarCancelamento: in one transaction, on a load in "A", "E", "N" or "T" with no
// authorised boarding NF-e: the van entries (the loading's and every recharge's) have their
// stock taken out and their rows deleted, the distribution centre's orders get their stock back,
// are cancelled and lose their receivable title with its instalments, the checking of the
// batch's orders not invoiced is cleared and the load becomes "C". Loads in "R" or "P" (closing
// begun), "C" or "F" are refused.
ResultadoEfetivacao ExecutarCancelamento(db::Database &db, const CancelamentoCarregamento &c,
                                         jobs::JobControl &control);

struct PRC_ERP_PE_GERA_NOVO_CARREGAMENTO_Result {
    int PID_CARREGTO_NOVO = 0; // below 1: no product stayed in the vehicle
};

// PRC_ERP_PE_GERA_NOVO_CARREGAMENTO: the load that takes what stays in the van after a closing:
// status "E", ID_CARREGTO_ORIGINAL the closed load, the closed load's branch and company, DATA
// the given date, and one "E" row per product counted back with QTD_VEICULO above 0, with QTD,
// QTD_ORIGEM and QTD_CARREG_ORIG that quantity and QTD_CARREG_ANT too (the goods are already in
// the van branch: its effectuation transfers only what is added). A closed load that already
// has its new load gets that one back, never a second. Joins the caller's transaction.
PRC_ERP_PE_GERA_NOVO_CARREGAMENTO_Result PRC_ERP_PE_GERA_NOVO_CARREGAMENTO(db::Database &db,
                                                                           int PID_CARREGTO,
                                                                           const QDate &PDATA,
                                                                           const QString &usuario);

// VerificarNFeEmbarque: the text refusing the load while an authorised invoice is linked to it
// ("Carregamento está vinculado a NF … que deve ser cancelada  no SEFAZ …"), empty when none.
QString VerificarNFeEmbarque(db::Database &db, int empresa, int idCarregto);

} // namespace tarvo::retail
