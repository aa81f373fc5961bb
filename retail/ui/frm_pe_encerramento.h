#pragma once

// ":: Encerramento - Pronta Entrega ::": the closing of a van load in six pages — the load in
// transit to close, the count of what came back (written as it is added), the summary, the
// closing run on the step page, the receipt of the load's delivery load (offered by the user's
// right) and the end. The rules are retail/encerramento_carregamento.h's.

#include "framework/report/page_model.h"
#include "framework/ui/wizard.h"

#include <QDate>

#include <functional>
#include <optional>

class QCloseEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTextEdit;
class QVBoxLayout;

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

class TEntradaProdutoPE;
class TPaginaPassos;

class TfrmPEEncerramento : public ui::Wizard {
    Q_OBJECT
public:
    // On the application's main connection.
    explicit TfrmPEEncerramento(QWidget *parent = nullptr);
    TfrmPEEncerramento(db::Database &db, QWidget *parent);
    ~TfrmPEEncerramento() override;

    static QString Caption(); // ":: Encerramento - Pronta Entrega ::"
    // The next load's date, today or later (TfrmPEDataCarregto). Tests replace it.
    static std::function<std::optional<QDate>(QWidget *)> &PerguntaDataNovoCarregamento();

    int pgInicio = 0, pgConferencia = 0, pgResumo = 0, pgEfetivar = 0, pgRomaneio = 0,
        pgFim = 0;

    QTableWidget *tblCarregamentos = nullptr;
    TEntradaProdutoPE *entrada = nullptr; // the product entry of the conference
    QLineEdit *edtCodBarras = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtQtd = nullptr;
    QPushButton *btnPesqProd = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QTableWidget *tblConferencia = nullptr;
    // The summary page's copy of the count: read-only but for the grid keys.
    QTableWidget *tblResumo = nullptr;
    QTextEdit *memResumo = nullptr;
    // "Salvar sem efetivar" of the conference and the summary pages.
    QPushButton *btnSalvarSemEfetivar = nullptr;
    QPushButton *btnSalvarSemEfetivarResumo = nullptr;
    QPushButton *btnImpConferencia = nullptr; // "Imprimir Conferência"
    QPushButton *btnImpDivergentes = nullptr; // "Imprimir Divergentes"
    TPaginaPassos *pagEfetivar = nullptr;
    QWidget *pnlRomaneio = nullptr;
    QLabel *lblFim = nullptr;
    QPushButton *btnVoltar = nullptr;   // "Voltar ao início"
    QPushButton *btnEncerrar = nullptr; // "Encerrar"

    int carregamento() const { return carga_; }
    void CarregaCarregamentos();
    // True when the product was counted.
    bool actAdicionarProdExecute();
    void edtCodBarrasExit();
    // The code's product, or with no code the product search; the quantity proposed is 1.
    void actPesqProdExecute();
    // The product search's choice, 0 for none. Tests replace it.
    std::function<int()> pesquisaProduto;
    // The load's counted rows, or with `divergentes` only those with a reason; nothing (after
    // the message) when no row has one.
    std::optional<report::Document> RelatorioConferencia(bool divergentes);
    void CarregaConferencia();

    // F4 takes the current product out of the count (asked, No by default); Ctrl+D keeps its
    // whole count in the vehicle. True when the key was one of them.
    // On the summary grid when `grade` is it; the conference grid otherwise.
    bool wwdbgrdProdutosConferenciaKeyDown(int tecla, Qt::KeyboardModifiers modificadores,
                                           QTableWidget *grade = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool inicioNext();
    bool conferenciaNext();
    void resumoPage();
    void efetivarPage();
    void romaneioPage();
    bool romaneioLeave();
    QPushButton *botaoSalvarSemEfetivar(QVBoxLayout *layout, QWidget *pagina);
    void gravaQuantidade(int linha, int coluna);

    db::Database &db_;
    int empresa_ = 0;
    int codUsuario_ = 0;
    QString usuario_;
    QString apelido_;
    int carga_ = 0;
    bool preenchendo_ = false;
    bool fechandoJanela_ = false;
    bool lendoCodBarras_ = false;
    QWidget *romaneio_ = nullptr;
};

} // namespace tarvo::retail
