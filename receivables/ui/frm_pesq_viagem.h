#pragma once

// The searches of delivery loads (TfrmPesqComposicao, ":: Pesquisa Composição ::": the company's
// loads, newest first, by number or date) and of collection routes (TfrmRomaCobPesq, ":: Pesquisa
// Cobrança ::": by code, or by seller and period). A double click or Enter on a row picks its
// RomId, which the opener reads after the modal search closes. The opener sets the caller mode
// first ("Baixa Automátca" for the automatic settlement).

#include "receivables/baixa_automatica.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

class TfrmPesqViagem : public QDialog {
    Q_OBJECT
public:
    void Pesquisa();
    // Picks the current row (double click, Enter); nothing when the grid is empty.
    void Escolhe();
    int romIdEscolhido() const { return romId_; }

    // Shows the search modally; tests replace how (null: exec()). True when a row was picked.
    static bool executa(TfrmPesqViagem &busca);
    static void setExecutor(std::function<void(TfrmPesqViagem &)> executor);

    QLineEdit *edtPesquisa = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTableWidget *grdResultado = nullptr;

protected:
    // `montaBusca` false: the subclass lays out its own controls and result grid.
    TfrmPesqViagem(db::Database &db, Viagem viagem, const QString &objectName,
                   const QString &caption, QWidget *parent, bool montaBusca = true);
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Double click and Enter on the grid pick its row.
    void ligaGrade();

    db::Database &db_;

private:
    Viagem viagem_;
    int romId_ = 0;
};

class TfrmPesqComposicao : public TfrmPesqViagem {
    Q_OBJECT
public:
    explicit TfrmPesqComposicao(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Pesquisa Composição ::"
    // "Composição", "Recebimento", "SeparaMerca", "Baixa Automátca", "RelProXCliPorRom".
    static QString &ModoChamada();
};

class TfrmRomaCobPesq : public TfrmPesqViagem {
    Q_OBJECT
public:
    explicit TfrmRomaCobPesq(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Pesquisa Cobrança ::"
    // "Composição", "Recebimento", "Baixa Automátca".
    static QString &ModoChamada();

    // "Código" or "Data/Vendedor".
    void TipoPesquisaAlterado();
    // Leaving a date box: an impossible date is told and keeps the focus.
    bool ValidaDataDigitada(QLineEdit *data);
    bool ConsistirDataComposicao();
    void ConsultaComposicao();

    QRadioButton *rdbCodigo = nullptr, *rdbDataVendedor = nullptr;
    QLineEdit *edtCodigo = nullptr, *mskDataInicial = nullptr, *mskDataFinal = nullptr;
    QComboBox *dblVendedor = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tituloVermelho(int coluna);
};

} // namespace tarvo::receivables
