#pragma once

// Mix Fiscal scenario relation (MXF_RELACAO_CFOP): per company and branch, the fiscal treatment
// (and so the CFOP) of each correction scenario of the classification service, and the branch's
// integration objects (three correction tables the service fills and two views over them).
//
// The objects are named from the company and branch codes alone and created or dropped by the
// server routines PRC_ERP_MXF_CRIA_OBJETOS_FILIAL / PRC_ERP_MXF_REMOVE_OBJETOS_FILIAL inside the
// relation's save or delete transaction. Every later use of a stored name goes through the
// identifier guard (framework/db/identifier_guard.h) with the pattern of its kind.

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

// SAC, SAS, SVC, SNC (normal regime, by CST), SN_SSS, SN_SVC, SN_SNC (Simples Nacional, CSOSN).
inline constexpr int QtdCenariosMXF = 7;
inline constexpr int QtdCenariosRegularesMXF = 4;

struct CenarioMXF {
    QString codigo;      // "SAC", "SN_SSS"
    QString significado; // "Saída do Atacado para Contribuinte"
    bool simplesNacional = false;
};
const std::array<CenarioMXF, QtdCenariosMXF> &CenariosMXF();

// The kinds of integration object and the fixed pattern of each name.
enum class ObjetoMXF { TmpPisCofins, TmpIcmsEntrada, TmpIcmsSaida, ViewPisCofins, ViewIcms };
const QRegularExpression &PadraoObjetoMXF(ObjetoMXF tipo);
// The name of the branch's object, e.g. MXF_TMP_PIS_COFINS_E1_F3.
QString NomeObjetoMXF(ObjetoMXF tipo, int empresa, int filial);

struct RelacaoMXF {
    int empresa = 0;
    int filial = 0;
    std::array<QVariant, QtdCenariosMXF> tratamento; // COD_TRAT_FISC or null, in CenariosMXF order
    std::array<QString, QtdCenariosMXF> cfop;        // computed from the stored row
    QString captionFilial;                           // "00" + branch + "-" + RAZAO_SOCIAL
    QString tmpPisCofins, tmpIcmsEntrada, tmpIcmsSaida, viewPisCofins, viewIcms;
};

// NF_PARAMETROS.MXF_FILIAL = 'S': one relation row and one set of objects per branch.
bool MxfPorFilial(db::Database &db, int empresa);

// The stored rows of the company, by branch, with their CFOPs and branch captions.
QList<RelacaoMXF> ListaRelacoesMXF(db::Database &db, int empresa);
// The row of the company and branch; nullopt when there is none.
std::optional<RelacaoMXF> LeRelacaoMXF(db::Database &db, int empresa, int filial);
// The branches of the company that have a relation row, in order.
QList<int> FiliaisComRelacaoMXF(db::Database &db, int empresa);

// Saves the row, a new one (`filialAnterior` empty) or the one of the branch when editing began
// (its branch may change), and, when its branch is 1 or more and differs from that branch (0 for
// a new row), creates the branch's objects, all in one transaction. Company-wide (not `porFilial`), the branch-0 row's first save
// creates the company's objects (…_E<company>_F0). Returns "Informe a filial!" without touching the database
// when `porFilial` and the branch is 0. Throws tarvo::Error with the message to show otherwise
// ("Erro ao salvar o registro! Msg.Original: …", "ERRO ao criar objetos para integração MXF por
// filial!…"); nothing stays of a failed save.
QString SalvaRelacaoMXF(db::Database &db, const RelacaoMXF &linha,
                        std::optional<int> filialAnterior, bool porFilial);
// Removes the branch's objects (branch 1 or more) and deletes the row in one transaction;
// throws tarvo::Error with the message to show.
void ExcluiRelacaoMXF(db::Database &db, int empresa, int filial);

// Creates the branch's (company's, branch 0) three correction tables and two views where they
// are missing and stores their names in the branch's relation row. Refuses a company below 1
// or a negative branch.
void PRC_ERP_MXF_CRIA_OBJETOS_FILIAL(db::Database &db, int PCOD_EMP, int PCOD_DIV);
// Drops the branch's views, then its tables, those that exist.
void PRC_ERP_MXF_REMOVE_OBJETOS_FILIAL(db::Database &db, int PCOD_EMP, int PCOD_DIV);

} // namespace tarvo::taxbooks
