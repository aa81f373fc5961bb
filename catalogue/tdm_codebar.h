#pragma once

// The barcode data module: the barcode parameters of each branch, pallet and forklift tares,
// receiving batches, receipts and teams, label layouts, the label datasets and the warehouse
// addresses, over the program's one connection. The program makes it once at start, on the main
// thread, and keeps it to the end; its users open and close the datasets and set their
// parameters.
//
// The two release passwords of the branch parameters (SENHA_LIB_ITEM_CONF_LOTE,
// SENHA_LIMPAR_PROD_PED) are kept as salted slow hashes. No dataset of this module reads them:
// they are written by GravaSenhaCodeBar and checked by VerificaSenhaCodeBar only.

#include "framework/app/release_password_check.h"
#include "framework/db/dataset.h"

#include <QList>
#include <QString>

#include <memory>

class QObject;

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::catalogue {

class Tdm_CodeBar {
    db::Database *db_;

public:
    // The module on the program's connection (not owned).
    explicit Tdm_CodeBar(db::Database &connection);
    ~Tdm_CodeBar();
    Tdm_CodeBar(const Tdm_CodeBar &) = delete;
    Tdm_CodeBar &operator=(const Tdm_CodeBar &) = delete;

    db::Database &Connection() const { return *db_; }
    QList<db::Dataset *> Datasets();

    // --- Branch parameters (LG_CODEBAR_PARAM), every column but the passwords, written back
    // by key. Calculated FANTASIA: the supplier's trade name when COD_FORN is above 0.
    db::Dataset adodtsParamCodeBar{db_};
    // The current branch's parameters; CarregaParametrosCodeBar sets its statement.
    db::Dataset adodtsParamFilialCodeBar{db_};

    // --- Tares of one branch (:pCOD_EMP, :pCOD_DIV), cached until the window applies them.
    // A row without its type (description) or weight is refused with a message.
    db::Dataset adodtsPallet{db_};
    db::Dataset adodtsEmpilhadeira{db_};
    // Choice lists: TIPO_TELA / DESCRICAO_TELA = name + " - " + weight.
    db::Dataset adodtsLckPallet{db_};
    db::Dataset adodtsLckEmpil{db_};

    // --- Batches (calculated EXPAND and TIPO_LOTE "PCP" / "Recebimento"), receipts with the
    // supplier's FANTASIA, receiving teams.
    db::Dataset adodtsPesqLote{db_};
    db::Dataset adodtsPesqReceb{db_};
    db::Dataset adodtsEquipeReceb{db_};

    // --- Label layouts, opened empty (the layout window sets its statement); calculated
    // MODELO_DESC and PADRAO_DESC. Layout choices of unit of sale (UF, model 0) and unit of
    // storage (UA, model 1): COD_LAYOUT, NOME_LAYOUT, ETIQUETA = code + " - " + name.
    db::Dataset adodtsLayoutEtiquetas{db_};
    db::Dataset adolckEtiquetaPersonUF{db_};
    db::Dataset adolckEtiquetaPersonUA{db_};

    // Warehouse addresses: COD_EMP, COD_INT, ENDERECO, OBS, OCUPADO.
    db::Dataset adolckEnderecosUA{db_};

    // Free query for the users.
    db::Dataset adoqrySelect{db_};

    // In-memory rows of a customisable or GS1-128 label (the union of both routines' columns).
    db::Dataset cdsEtiqueta_Personalizada{db_, db::Dataset::Kind::Client};

    // Event handlers (installed on the datasets; public for the windows and tests).
    void adodtsPalletBeforePost(db::Dataset &d);
    void adodtsEmpilhadeiraBeforePost(db::Dataset &d);
    void adodtsParamCodeBarCalcFields(db::Dataset &d);
    void adodtsPesqLoteCalcFields(db::Dataset &d);
    void adodtsLayoutEtiquetasCalcFields(db::Dataset &d);

private:
    void makeParameterDatasets();
    void makeBatchDatasets();
    void makeLabelDatasets();
};

// Makes the program's module on the connection and keeps it with `owner` (the main window),
// which destroys it.
Tdm_CodeBar &CriaDmCodeBar(db::Database &connection, QObject &owner);
// The program's module; nullptr before it is made and after it is destroyed.
Tdm_CodeBar *dm_CodeBar();

// Closes adodtsParamFilialCodeBar, points it at the parameters of that company and branch and
// opens it. A failure shows "Erro ao pesquisar parâmetros ZodeZev da Filial. Msg. Orig.: " with
// the error (kind "E") and returns false.
bool CarregaParametrosCodeBar(Tdm_CodeBar &module, const QString &empresa, const QString &filial);
// The same on the program's module (dm_CodeBar); false, with the same message, before it exists.
bool CarregaParametrosCodeBar(const QString &empresa, const QString &filial);

// The release passwords of a branch's parameters.
enum class SenhaCodeBar {
    LiberaItemConfLote, // SENHA_LIB_ITEM_CONF_LOTE: releases an item in the batch check
    LimparProdPed,      // SENHA_LIMPAR_PROD_PED: clears the products of an order
};

// The release prompt upper-cases what is typed: a password is stored and checked as its trimmed,
// upper-cased text, so one typed in any case in the parameters releases at the prompt.
QString TextoSenhaCodeBar(const QString &senha);

// Stores a new salted hash of `senha` (an empty text removes the password). Throws tarvo::Error
// when the branch has no parameter row, and the database's error when the write fails.
void GravaSenhaCodeBar(db::Database &db, int empresa, int filial, SenhaCodeBar qual,
                       const QString &senha);
// True when `digitada` matches the branch's stored password; false when it does not, when
// none is stored or the branch has no parameter row.
bool VerificaSenhaCodeBar(db::Database &db, int empresa, int filial, SenhaCodeBar qual,
                          const QString &digitada);
// The release at a prompt: the same check through the release-password guard, which counts the
// refusals of the branch's password and makes the next try wait, and logs each grant and refusal.
app::ResultadoLiberacao LiberaSenhaCodeBar(db::Database &db, app::ReleasePasswordCheck &guarda,
                                           int empresa, int filial, SenhaCodeBar qual,
                                           const QString &digitada);

} // namespace tarvo::catalogue
