#pragma once

// Order batches ("lote de digitação", VD_LOTE_CADPED) as the order windows read them: the batch
// row of the current company with its itinerary name and vehicle model.

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct LoteDigitacao {
    int COD_EMP = 0;
    int COD_LOTE = 0;
    int ITNCOD = 0;
    QString ITNDES;
    int COD_VEI = 0;
    QString MODELO;
    QDate DATA;
    int ULT_SEQ = 0;
    QString SITUACAO;
};

// The open batch ("0") of the current company with that code; with `qualquerCodigo` the code
// is not compared (the first open batch by code). Empty when none.
std::optional<LoteDigitacao> LocalizaLoteAberto(db::Database &db, int codLote,
                                                bool qualquerCodigo = false);

// The order list's digitation batch: the batch chosen through the batch search, and its open
// row as ConsultaLoteDigitacao last read it (itinerary and vehicle of the company, ULT_SEQ),
// which feeds the list's two batch edits and the order entry.
class LoteDigitacaoLista {
public:
    // A batch was chosen (the search's current batch; 0 when it handed none).
    void Escolhe(int codLote);
    // No batch chosen: the batch row is forgotten.
    void Limpa();
    bool Escolhido() const { return escolhido_; }
    int CodLote() const { return codLote_; }
    // The chosen batch, when there is one above 0.
    std::optional<int> LoteAtual() const;

    // Reads the company's open batch ("0") again, joined to its itinerary and vehicle; with no
    // batch code (0) the first open one. Empty when none.
    const std::optional<LoteDigitacao> &ConsultaLoteDigitacao(db::Database &db, int company);
    const std::optional<LoteDigitacao> &Lote() const { return lote_; }

private:
    bool escolhido_ = false;
    int codLote_ = 0;
    std::optional<LoteDigitacao> lote_;
};

} // namespace tarvo::sales
