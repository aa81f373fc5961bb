#pragma once

// The collection portfolio register's rules (CB_CARCOB with its CB_CONFIG_ADIC entries): the
// values of a new portfolio, the boleto-parameter link that blocks a change, the save of the
// row and its entries, the deletion, the unlock of a change and the check of the dynamic boleto
// text. The register window and the tests call them; the window adds only its controls.

#include "framework/app/menu_catalogue.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::collection {

struct ChaveCarteira {
    int empresa = 0;
    QString banco;
    QString carteira;
};

// The columns the register writes (CB_CARCOB without COD_EMP).
const QStringList &ColunasCarteira();

// Column -> value of a portfolio on Novo.
QVariantMap ValoresNovaCarteira();

enum class ModoVinculo { Alteracao, Exclusao };

// The message when boleto parameters (TCPG_COBRANCA of the company) block the change or the
// deletion; nothing when they do not. Matched by portfolio code only, any bank.
std::optional<QString> VerificaVinculoCarteira(db::Database &db, int empresa,
                                               const QString &carteira, const QString &banco,
                                               ModoVinculo modo);

// A save check that failed: the inner page (0 "Dados Bancários" to 5 "FIDC"), the column to
// focus and the message (empty: focus only).
struct FalhaCarteira {
    int pagina = 0;
    QString campo;
    QString mensagem;
    bool operator==(const FalhaCarteira &) const = default;
};

// The fund checks, then the register's checks in their order, over the row's values.
std::optional<FalhaCarteira> ValidaFIDC(const QVariantMap &v);
std::optional<FalhaCarteira> ValidaCamposCarteira(const QVariantMap &v);

// The fund CNPJ leaving its edit: nothing when accepted (empty, or 14 digits with the right
// check digits), else the message and its kind ("I" or "E").
struct AvisoCarteira {
    QString mensagem;
    QString tipo;
};
std::optional<AvisoCarteira> ValidaCNPJFIDC(const QString &cnpj);

// The title-number rule: "N" whenever the new capture model is off, or when the receivables
// parameter (CR_PARAMETROS) groups boletos on delivery loads (then with its message); else the
// value as is.
struct NumeroTituloBoleto {
    QString valor;
    std::optional<QString> mensagem;
};
NumeroTituloBoleto AjustaNumTituloBoleto(db::Database &db, const QString &novoModeloCaptura,
                                         const QString &numTitBoleto);

// The own engine's check of the branch, account, wallet, beneficiary code and modality of a
// portfolio of one of its banks (COD_TIPO_COBRANCA of CB_ACBR_TIPO_COBRANCA) whose files it
// writes (TIPO_IMPRESSAO other than "ACBR"): the message naming the field that does not fit
// its bank's field, as the boleto would be refused at issue; nothing when they fit or when
// the portfolio is another engine's.
std::optional<QString> ConfereCamposBancoRy(db::Database &db, const QVariantMap &colunas);

// The portfolio's counters, moved on by every boleto issued (NOSSONUMERO) and every remittance
// file written (SEQ_REMESSA).
const QStringList &ContadoresCarteira();

// Writes the row and its entries in one transaction (joined when the caller has one open):
// insert when `anterior` is empty, else update of that row (its key may change; its entries
// follow). The entries are replaced by `entradas`, stamped with the final key. Refused, with
// nothing written, when ConfereCamposBancoRy refuses the columns. `contadoresLidos`: the
// counters as the editor read them; on an update, one that still holds that value is not
// written back (boletos and files issued meanwhile keep their numbers), one typed anew is.
void GravaCarteira(db::Database &db, const std::optional<ChaveCarteira> &anterior,
                   const ChaveCarteira &chave, const QVariantMap &colunas,
                   const QStringList &entradas, const QVariantMap &contadoresLidos = {});

// The row and its entries, in one transaction. False when no row was there.
bool ExcluiCarteira(db::Database &db, const ChaveCarteira &chave);

// The entries of a portfolio, in the order of the text.
QStringList EntradasCarteira(db::Database &db, const ChaveCarteira &chave);

// The own engine's bank layout types of a company (CB_ACBR_TIPO_COBRANCA), each added when the
// company lacks it; and the same for every company of TEMPRESA.
void SemeiaTiposCobrancaRy(db::Database &db, int empresa);
void SemeiaTiposCobrancaRyEmpresas(db::Database &db);

// The right that unlocks inserting, altering and deleting portfolios, kept out of the menus.
app::MenuRoutine direitoDesbloqueioCarteira();
void seedDireitoDesbloqueioCarteira(db::Database &db);

enum class ResultadoDesbloqueio { Concedido, SemDireito, SenhaInvalida };

// The unlock in place of a shared support password: the user must hold the unlock right of the
// company and type their own password.
bool UsuarioDesbloqueiaCarteira(db::Database &db, int empresa, int usuario);
ResultadoDesbloqueio DesbloqueiaCarteira(db::Database &db, int empresa, int usuario,
                                         const QString &senha);

// The query offered when the dynamic text is blank.
QString TextoLivrePadrao();

// The check of a dynamic boleto text: empty when accepted, else the message. The text runs once
// with its five parameters bound, read-only, one statement, at most one row.
QString ValidaTextoLivre(db::Database &db, const QString &texto);

} // namespace tarvo::collection
