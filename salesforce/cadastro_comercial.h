#pragma once

// What the sales force's commercial registers share: their places in the rights catalogue
// (system "Administração AFV", menu 4), the refusal a save returns to be shown after its
// transaction, the rights check of every write, and the checks of a value against its column.

#include "framework/app/rights.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

inline constexpr int kItemDescontosFixos = 1;
inline constexpr int kItemBonificacao = 2;
inline constexpr int kItemPrazos = 3;
inline constexpr int kItemPerfilPedido = 4;
inline constexpr int kItemConfigVerbaLista = 5;
inline constexpr int kItemParamBloqClientes = 6;
inline constexpr int kItemConfigComCliente = 10;
inline constexpr int kItemConfigComCanal = 11;
inline constexpr int kItemConfigComFilial = 12;

// A save's refusal: the message, its kind ("I" information, "E" error) and the column whose
// control takes the focus.
struct RecusaComercial {
    QString mensagem;
    QString campo;
    QString tipo = QStringLiteral("I");
};

// A list's search: the option chosen (1 for the first), the text typed, "Por Semelhança"
// (the text anywhere in the column) and "Todos os registros"; `vazia` the empty list some
// windows open with.
struct PesquisaComercial {
    int opcao = 1;
    QString texto;
    bool semelhanca = true;
    bool todos = false;
    bool vazia = false;
};

// " AND <coluna> LIKE ?" (the text anywhere) or " AND <coluna> = ?", upper-cased on both
// sides, its value appended to params. `coluna` is an expression of text.
QString condicaoPesquisa(const QString &coluna, const PesquisaComercial &p, QVariantList &params);

// "Já existe esse registro inserido no banco."
QString MensagemRegistroExistente();

// Throws Error unless the current user holds the right on the register's row (menu 4).
void exigeDireitoComercial(db::Database &db, int item, app::Direito direito);

// The text trimmed, refused naming the column when longer than it; null when empty.
QVariant textoDaColuna(const QString &texto, const char *coluna, int tamanho);
// A NUMERIC(12,p) value, refused naming the column when it does not fit.
QVariant numeroDaColuna(const std::optional<double> &valor, const char *coluna);

} // namespace tarvo::salesforce
