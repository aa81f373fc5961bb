#pragma once

// The searches of delivery loads (TfrmPesqComposicao, ":: Pesquisa Composição ::": the company's
// loads by number, composition date or driver) and of collection routes (TfrmRomaCobPesq,
// ":: Pesquisa Cobrança ::": by code, or by seller and period). A double click or Enter on a row
// picks its RomId, which the opener reads after the modal search closes, or which the caller
// mode's receiver takes. The opener sets the caller mode first ("Baixa Automátca" for the
// automatic settlement).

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
    virtual void Pesquisa();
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
    // Hands the picked load to whoever takes it.
    virtual void entrega(int romId) { Q_UNUSED(romId); }

    db::Database &db_;

private:
    Viagem viagem_;
    int romId_ = 0;
};

class TfrmPesqComposicao : public TfrmPesqViagem {
    Q_OBJECT
public:
    explicit TfrmPesqComposicao(db::Database &db, QWidget *parent = nullptr);
    ~TfrmPesqComposicao() override;
    static QString Caption(); // ":: Pesquisa Composição ::"
    // "Composição", "Recebimento", "SeparaMerca", "Baixa Automátca", "RelProXCliPorRom".
    static QString &ModoChamada();
    // The window of a caller mode that takes the chosen load number (its load field and that
    // field's exit check); a caller without one reads romIdEscolhido() after the search.
    static void DefineDestino(const QString &modo, std::function<void(int romId)> destino);

    enum class Tipo { Codigo, Data, Motorista };
    void TipoPesquisaAlterado();
    bool ValidaDataDigitada(QLineEdit *data);
    bool ConsistirDataComposicao();
    // "&Pesquisar": the checks of the kind chosen, then the query.
    void Pesquisa() override;
    void ConsultaComposicao();
    Tipo tipo() const;

    QRadioButton *rdbCodigo = nullptr, *rdbData = nullptr, *rdbMotorista = nullptr;
    QLineEdit *edtCodigo = nullptr, *mskDataInicial = nullptr, *mskDataFinal = nullptr;
    QComboBox *dblMotorista = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void entrega(int romId) override;

private:
    void tituloVermelho(int coluna);
};

class TfrmRomaCobPesq : public TfrmPesqViagem {
    Q_OBJECT
public:
    explicit TfrmRomaCobPesq(db::Database &db, QWidget *parent = nullptr);
    ~TfrmRomaCobPesq() override;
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
