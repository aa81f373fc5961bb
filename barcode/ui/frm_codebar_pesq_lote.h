#pragma once

// ":: ZodeZev - Pesquisa Lote i|||ii|||i||i||| ::": picks a receiving lot of the current company
// by code, supplier or day. The lot window is offered open lots only; the label windows also
// received ones.

#include "barcode/lote_recebimento.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tarvo::barcode {

class TfrmCodeBarPesqLote : public QDialog {
    Q_OBJECT
public:
    TfrmCodeBarPesqLote(db::Database &db, bool paraEtiquetas, QWidget *parent = nullptr);
    static QString Caption();

    struct Escolha {
        QString codLote;
        int filial = 0;
    };
    // The lot the window closed on; none when it closed on an empty result.
    std::optional<Escolha> LoteSelecionado() const { return escolha_; }

    void Pesquisa();

    QRadioButton *rbLote = nullptr;
    QRadioButton *rbFornecedor = nullptr;
    QRadioButton *rbData = nullptr;
    QCheckBox *chkSemelhanca = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QDateEdit *dtInicial = nullptr;
    QDateEdit *dtFinal = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTableWidget *grdLotes = nullptr;
    QPushButton *btnConfirmar = nullptr;

    void done(int r) override;

private:
    db::Database &db_;
    bool paraEtiquetas_;
    db::RowSet lotes_;
    std::optional<Escolha> escolha_;
};

} // namespace tarvo::barcode
