#pragma once

// The colours of the handhelds' sales history by age: one rule per company (the handheld
// distribution reads it by company) with its day ranges, each with a colour of a fixed list.
// The rule and its ranges are saved together in one transaction and the ranges renumbered 1,
// 2, ... at every save; audit records name "AFVC_CONFIG_HISTVENDA" and, for ranges,
// "AFVC_CONFIG_HISTVENDA_ITEM". A failed audit record is reported and the save goes on.

#include "framework/db/dataset.h"
#include "salesforce/cadastro_comercial.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// The ten colours by name and the code stored ("#RRGGBB").
const QList<QPair<QString, QString>> &CoresHistVenda();
// The name of a stored code; empty when the list has none.
QString NomeCorHistVenda(const QString &codigo);

struct FaixaHistVenda {
    std::optional<int> TMP_INI;
    std::optional<int> TMP_FIM;
    QString COR;
    // The stored range's number when it was read (0 for a new one) and its stamps, carried
    // when the list is saved again.
    int COD_ITEM = 0;
    QDateTime DATA_CRIACAO;
    QString USUARIO_CRIACAO;
    QDateTime DATA_ALTERACAO;
    QString USUARIO_ALTERACAO;
    bool operator==(const FaixaHistVenda &) const = default;
};

struct RegraHistVenda {
    int COD_REGRA = 0; // 0: a new rule
    QString NOME;
    QList<FaixaHistVenda> faixas;
};

// A range as the grid posts it: start, end and colour required.
std::optional<RecusaComercial> ValidaFaixaHistVenda(const FaixaHistVenda &f);
// The save's checks: repeated colours, then a start above its end (any range), then
// overlapping ranges (bounds included).
std::optional<RecusaComercial> ValidaRegraHistVenda(const RegraHistVenda &r);
// "Já existe uma regra cadastrada" when the current company has its rule already.
std::optional<RecusaComercial> PermiteNovaRegraHistVenda(db::Database &db);

struct ResultadoGravaRegra {
    std::optional<RecusaComercial> recusa;
    int COD_REGRA = 0;
};
// The right of "Config. Histórico de Venda" is checked first.
ResultadoGravaRegra GravaRegraHistVenda(db::Database &db, const RegraHistVenda &r);
// Deletes the rule with its ranges and writes its "EXCLUIR" record; false when none.
bool ExcluiRegraHistVenda(db::Database &db, int codRegra);
RegraHistVenda LeRegraHistVenda(db::Database &db, int codRegra);

void DeclaraListaRegrasHistVenda(db::Dataset &lista);
// The current company's rule (the search options filter nothing: there is one at most).
void PesquisaRegrasHistVenda(db::Dataset &lista);

} // namespace tarvo::salesforce
