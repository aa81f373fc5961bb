#pragma once

// Promotional kits of the point of sale (VD_KIT_PROMOCIONAL and its branches, promotional and
// bonus products): the checks of a product row and of a kit, the save of the whole kit in one
// transaction and the register's searches.

#include "framework/db/row_set.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

struct ItemKitPromocional {
    int COD_PROD = 0;
    QString DESCRICAO;
    QString UNID;
    double QTD = 0;
    QString USUARIO_CAD;
    QDateTime DATAHORA_CAD;
    QString USUARIO_ALT;
    QDateTime DATAHORA_ALT;
};

struct KitPromocional {
    int COD_EMP = 0;
    int COD_KIT = 0; // 0: a new kit
    QString DESCRICAO;
    QString ATIVO = QStringLiteral("S");
    QDate DT_INI_VIG;
    QDate DT_FIM_VIG;
    QList<int> filiais;
    QList<ItemKitPromocional> promocionais;
    QList<ItemKitPromocional> bonificados;
    QString USUARIO_CAD;
    QDateTime DATAHORA_CAD;
    QString USUARIO_ALT;
    QDateTime DATAHORA_ALT;
};

// The check of a product row about to join its list (`editado`: the row's index when it is
// being altered, -1 for a new row): "Informe o produto!", "Informe a quantidade!",
// "Produto já informado!"; empty when it may be saved.
QString ValidaItemKit(const QList<ItemKitPromocional> &lista, const ItemKitPromocional &item,
                      int editado);

// The save checks in order; empty when the kit may be saved.
QString ValidaKit(const KitPromocional &kit);

// The description and unit of the company's product; nothing when there is none.
std::optional<std::pair<QString, QString>> ProdutoKit(db::Database &db, int empresa,
                                                      int produto);

// The company's branches the user may choose (COD_DIV, caption "007-RAZAO"), by code: those of
// TUSUARIOS_VISFILIAL when the user's branch visibility is on.
QList<std::pair<int, QString>> FiliaisKit(db::Database &db, int empresa, int usuario);

// The kit with its branches and lists (none when the code is not the company's); throws
// Error with the message of the read that failed.
KitPromocional CarregaKit(db::Database &db, int empresa, int codigo);

// Saves header, branches and both lists in one transaction (all or nothing); a new kit gets
// the company's next code. Of the kit's branches only those the user may choose are replaced:
// the others stay. Stamps carry `usuario`'s name. Returns the kit's code; throws Error with the
// step's message.
int SalvaKit(db::Database &db, KitPromocional &kit, int usuario, const QString &nomeUsuario);

// Deletes the kit with its branches and both lists, in one transaction.
void ExcluiKit(db::Database &db, int empresa, int codigo);

struct PesquisaKit {
    enum class Por { Codigo, Descricao, Vigencia };
    Por por = Por::Codigo;
    QString texto;
    bool semelhanca = false;
    bool todos = false;
    QDate de;
    QDate ate;
};
// The company's kits the search picks: COD_KIT, DESCRICAO, ATIVO, DT_INI_VIG, DT_FIM_VIG and
// the stamps. "Vigência": starting on or after `de` and ending on or after `ate`.
db::RowSet PesquisaKits(db::Database &db, int empresa, const PesquisaKit &pesquisa);

// Demo kits for the demo company, through SalvaKit.
void seedKitsPromocionaisDemo(db::Database &db, int empresa, int usuario);

} // namespace tarvo::retail
