#pragma once

// ":: Serasa - Reciprocidade de Dados ::": the assistant that sends the credit bureau the
// branch's titles of a period (normal remittance) or answers its conciliation file, through the
// generation of receivables/serasa_reciprocidade.h. Pages: "Início", "Pesquisa Títulos",
// "Visualizar Conciliação", "Gerar Remessa" and "Fim!".

#include "framework/ui/wizard.h"
#include "receivables/serasa_reciprocidade.h"

#include <QDate>
#include <QList>

class QCalendarWidget;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

class TfrmIntegraSERASA : public ui::Wizard {
    Q_OBJECT
public:
    enum Pagina { pgInicio, pgPesquisa, pgConciliacao, pgGeracao, pgFim };

    explicit TfrmIntegraSERASA(QWidget *parent = nullptr);
    TfrmIntegraSERASA(db::Database &db, QWidget *parent);
    ~TfrmIntegraSERASA() override;

    static QString Caption(); // ":: Serasa - Reciprocidade de Dados ::"

    void IniciaAssistente();
    void cbbFilialChange();
    void cxbtnBuscaTitulosClick();
    void cxbtnUploadConcClick();
    // Reads the conciliation file into the title list; false when the reading failed.
    bool LeArquivoConciliacao(const QString &arquivo);
    void cxbtnOKDataClick();
    void GeraArquivo();
    void LimpaDados();
    void MarcaCamposObrigatorios();
    void btnVoltarInicioClick();
    void btnEncerrarClick();
    // "Imprimir": the generation's log as a report, in the preview.
    void btnImprimirClick();

    const QList<TituloSerasa> &titulos() const { return titulos_; }
    const ParametroSerasa &parametro() const { return parametro_; }
    // The conciliation file's final date, as "dd/mm/yyyy" text.
    const QString &dataFinalConciliacao() const { return dataFinalConc_; }
    const ResultadoSerasa &ultimaGeracao() const { return resultado_; }
    // The branch code of the combo (the text before its first "-").
    int filialEscolhida() const;

    // Page "Início".
    QComboBox *cbbFilial = nullptr;
    QRadioButton *rdbNormal = nullptr;
    QRadioButton *rdbConciliacao = nullptr;
    // Page "Pesquisa Títulos".
    QDateEdit *dtpInicial = nullptr;
    QDateEdit *dtpFinal = nullptr;
    QPushButton *cxbtnBuscaTitulos = nullptr;
    QTableWidget *grdTitulos = nullptr;
    QLabel *lblObrigatorioPeriodo = nullptr;
    // Page "Visualizar Conciliação".
    QPushButton *cxbtnUploadConc = nullptr;
    QTableWidget *grdConciliacao = nullptr;
    QWidget *pnlDataConc = nullptr;
    QCalendarWidget *dtnDataFinal = nullptr;
    QPushButton *cxbtnOKData = nullptr;
    QLabel *lblObrigatorioConc = nullptr;
    // Page "Gerar Remessa".
    QLineEdit *edtPeriodoIni = nullptr;
    QLineEdit *edtPeriodoFim = nullptr;
    QLineEdit *edtFilial = nullptr;
    QListWidget *lstPassos = nullptr;
    QPlainTextEdit *mmLog = nullptr;
    QPushButton *btnImprimir = nullptr;
    // Page "Fim!".
    QLabel *lblFim = nullptr;
    QPushButton *btnVoltarInicio = nullptr;
    QPushButton *btnEncerrar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    // Closing the window (its frame, the main window) asks nothing; "Fechar" does.
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *criaInicio();
    QWidget *criaPesquisa();
    QWidget *criaConciliacao();
    QWidget *criaGeracao();
    QWidget *criaFim();
    void ligaPaginas();
    bool saiPesquisa();
    bool saiConciliacao();
    void mostraTitulos(QTableWidget *grade, bool conciliacao);
    void marcaPasso(int passo, const QString &estado);
    void registraErroGeracao(const QString &mensagem, int passo);
    void log(const QString &linha);
    QString nomeUsuario() const;
    QString apelido() const;

    db::Database &db_;
    QList<TituloSerasa> titulos_;
    ParametroSerasa parametro_;
    // The conciliation: the branch of the loaded titles and the file's final date.
    int filialConc_ = 0;
    QString dataFinalConc_;
    QDate periodoIni_;
    QDate periodoFim_;
    ResultadoSerasa resultado_;
    bool direitoConferido_ = false;
    bool fechandoJanela_ = false;
};

} // namespace tarvo::receivables
