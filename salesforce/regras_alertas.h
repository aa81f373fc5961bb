#pragma once

// The sales force's alert rules on a value per kilogram (AFVC_REGRAS_VLR_KG, shared by every
// company): one comparison, or a range from "> / >=" VALOR_1 to "< / <=" VALOR_2, with the
// message the alert shows and its colour from the palette (AFVC_PALETA_CORES).

#include "framework/db/dataset.h"
#include "salesforce/segmentos.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

inline constexpr int kMenuComercialAfv = 4;
inline constexpr int kItemRegrasAlertas = 8;

struct RegraAlerta {
    int REGRA = 0; // 0: a new rule, numbered the largest plus one
    std::optional<double> VALOR_1;
    QString OPERADOR_1;
    std::optional<double> VALOR_2;
    QString OPERADOR_2;
    QString MENSAGEM;
    QString COR; // the palette colour's HEXADECIMAL
};

QStringList OperadoresLimite1(); // "=", ">", ">=", "<", "<="
QStringList OperadoresLimite2(); // "<", "<="

// Limit 2 is taken only after "> / >=" (or no operator yet).
bool Limite2Habilitado(const QString &operador1);

// The checks of a save, in the window's order; the column whose control takes the focus.
std::optional<RecusaCadastro> ValidaRegraAlerta(const RegraAlerta &regra);

// Checks the right, the rule and its limits (limit 2 emptied when not taken), removes the
// message's accents and saves; a new rule takes the next number. Throws Error without the
// right, for an operator outside its list or a value or text outside its column.
ResultadoCadastro GravaRegraAlerta(db::Database &db, const RegraAlerta &regra);

// Deletes the rule. Throws Error without the right.
void ExcluiRegraAlerta(db::Database &db, int regra);

// Every rule (todos), or those whose number is the text or, with semelhanca, contains it.
void PesquisaRegrasAlerta(db::Dataset &regras, const QString &texto, bool semelhanca,
                          bool todos);

// The rules' list and the palette's colours by name, on one connection.
class DadosRegrasAlertas {
public:
    explicit DadosRegrasAlertas(db::Database &db);
    db::Database &db() const { return *db_; }
    // Reopens the palette.
    void ReabrePaleta();

    db::Dataset adodtsRegAlertas;
    db::Dataset adodtsPaletaCores;

private:
    db::Database *db_;
};

// The palette's colours (name and code), fixed; seeded at database update when missing.
struct CorPaleta {
    QString descricao;
    QString hexadecimal;
};
const QList<CorPaleta> &CoresPaleta();
void SemeiaPaletaCores(db::Database &db);

} // namespace tarvo::salesforce
