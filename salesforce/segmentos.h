#pragma once

// Segments, company structures and distribution segments of the handheld packs: their lists,
// their saves and deletions by their rules, and the tree of each segment's datasets. The three
// tables are shared by every company.
//
// A save or deletion checks the user's right first (fail closed), then checks and writes in one
// transaction run again when it lost a race; a refusal comes back with the column to focus, to
// be shown after the transaction. The reserved segments are kept by the windows only: the
// guards below are for them to call.

#include "framework/db/dataset.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

inline constexpr int kMenuSegmentacao = 2;
inline constexpr int kItemSegmentos = 1;
inline constexpr int kItemEstruturas = 2;
inline constexpr int kItemSegmentosDistrib = 3;

// A save's refusal and the column whose control takes the focus.
struct RecusaCadastro {
    QString mensagem;
    QString campo;
};

struct ResultadoCadastro {
    std::optional<RecusaCadastro> recusa;
    int id = 0; // the saved row's key
};

// ---- Segments

struct RegistroSegmento {
    int ID_SEGMENTO = 0; // 0: a new segment
    QString NOME;
    QString SITUACAO = QStringLiteral("1"); // "1" active, "2" inactive
    QString ADIC_HORARIO_NOME_ARQUIVO = QStringLiteral("N");
    QString HAB_ORBELO = QStringLiteral("N");
    QString HAB_SARVIK = QStringLiteral("N");
};

// "XMLPACK" + name + ".XML".
QString NomeArquivoXmlSegmento(const QString &nome);
// The longest name whose file name still fits its column.
int TamanhoMaximoNomeSegmento();

// The refusal to edit (or delete) segment 1 TOTAL, 2 PARC or the one named RASCUNHOPED.
std::optional<QString> RecusaAlteracaoSegmento(int idSegmento, const QString &nome);
std::optional<QString> RecusaExclusaoSegmento(int idSegmento, const QString &nome);

// Inserts (ID_SEGMENTO 0) or updates the segment, its file name derived from its name and the
// server's time stamped. Throws Error without the right, for a name holding "_" or a value
// outside its column.
ResultadoCadastro GravaSegmento(db::Database &db, const RegistroSegmento &segmento);
// Whether a distribution segment names the segment (asked before the delete's confirmation).
bool SegmentoTemDistribuicao(db::Database &db, int idSegmento);
QString MensagemSegmentoVinculado();
// Deletes the segment unless a distribution segment names it (the refusal).
std::optional<QString> ExcluiSegmento(db::Database &db, int idSegmento);

// ---- Structures

struct RegistroEstrutura {
    int ID_ESTRUTURA = 0; // 0: a new structure, numbered the greatest plus one
    std::optional<int> SEQ;
    QString NOME;
};

ResultadoCadastro GravaEstrutura(db::Database &db, const RegistroEstrutura &estrutura);
// Whether a handheld belongs to the structure (asked before the delete's confirmation).
bool EstruturaVinculadaPda(db::Database &db, int idEstrutura);
QString MensagemEstruturaVinculada();
// Deletes the structure unless a handheld belongs to it (the refusal).
std::optional<QString> ExcluiEstrutura(db::Database &db, int idEstrutura);

// ---- Distribution segments

struct RegistroSegmentoDistrib {
    int ID_SEGDISTR = 0; // 0: a new row
    int ID_SEGMENTO = 0;
    int ID_DATASETXML = 0;
};

// Segments 1 and 2 and those named RASCUNHOPED or STATUSPEDIDO take no datasets here.
bool SegmentoReservadoDistrib(int idSegmento, const QString &nome);
std::optional<QString> RecusaAlteracaoSegmentoDistrib(int idSegmento, const QString &nome);
std::optional<QString> RecusaExclusaoSegmentoDistrib(int idSegmento, const QString &nome);

// Saves the row and its audit row in one transaction. A pair that another row already has is
// refused; the edited row itself does not count.
ResultadoCadastro GravaSegmentoDistrib(db::Database &db, const RegistroSegmentoDistrib &registro);
void ExcluiSegmentoDistrib(db::Database &db, int idSegDistr);

struct PRC_AFVC_SEGMENTOSDISTRIB_AUDITORIA_Args {
    int PID_USUARIO = 0;
    QString PID_USUARIO_NOME;
    int PID_SEGDISTR = 0;
    int PID_SEGMENTO = 0;
    int PID_DATASETXML = 0;
};
// One audit row of a saved distribution segment, at the server's time. Throws Error for a user
// name longer than its column.
void PRC_AFVC_SEGMENTOSDISTRIB_AUDITORIA(db::Database &db,
                                         const PRC_AFVC_SEGMENTOSDISTRIB_AUDITORIA_Args &args);

// Each segment that has datasets, by segment key, with its datasets' names in name order.
struct SegmentoComDatasets {
    int idSegmento = 0;
    QString segmento;
    QStringList datasets;
};
QList<SegmentoComDatasets> ArvoreSegmentosDistrib(db::Database &db);

// ---- Lists

// The searches of the three registers: option 1, 2 or 3 of the window compared with the text,
// contained anywhere (semelhanca) or equal; `todos` reopens the whole table unordered.
struct Pesquisa {
    int opcao = 2;
    QString texto;
    bool semelhanca = true;
    bool todos = false;
};

// The datasets of the three registers and their lookup lists, on one connection.
class DadosSegmentacao {
public:
    explicit DadosSegmentacao(db::Database &db);

    db::Database &db() const { return *db_; }

    void PesquisaSegmentos(const Pesquisa &p);
    void PesquisaEstruturas(const Pesquisa &p);
    void PesquisaSegmentosDistrib(const Pesquisa &p);
    // Reopens the segment (every one, by name) and dataset (by name) lookup lists.
    void ReabreListas();

    db::Dataset adodtsAFVC_Segmentos;
    db::Dataset adodtsAFVC_Estrutura_Emp;
    db::Dataset adodtsAFVC_SegmentosDistrib;
    db::Dataset adodtslckSegmentos;
    db::Dataset adodtslckDataSetXML;

private:
    db::Database *db_;
};

} // namespace tarvo::salesforce
