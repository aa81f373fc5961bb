#pragma once

// ":: Impressão DANFE ::": the branch's NF-e to print ("Impressão") or to print again
// ("Reimpressão"), by period, number range and customer; their DANFE to the printer, to the
// screen, or all of a search into one PDF. "Impressão" marks each note printed.

#include "nfe/danfe_nota.h"
#include "nfe/ui/frm_etapa_nfe.h"

#include "framework/db/dataset.h"

#include <QStringList>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::nfe {

class TfrmImpressaoDANFE : public TfrmEtapaNFe {
    Q_OBJECT
public:
    TfrmImpressaoDANFE(TdmNFe &dm, StatusSefaz &status, QWidget *parent = nullptr);
    ~TfrmImpressaoDANFE() override;

    static QString Caption(); // ":: Impressão DANFE ::"

    // Where a laid-out DANFE goes: the printer (name, copies), the preview, and the merged
    // file's path (empty: cancelled). The program's are the report layer's and a file dialog;
    // tests replace them. The merged file opens through TRyPDF.
    struct Saidas {
        std::function<void(const report::Document &, const QString &impressora, int copias)>
            impressora;
        std::function<void(const report::Document &, const QString &titulo)> tela;
        // The merged file's path; empty when the user cancels.
        std::function<QString(const QString &proposto)> escolheArquivoUnico;
    };
    Saidas saidas;

    void FormShow() override;
    bool ValidaFiltros();
    void actPesquisarExecute();
    void actImprimirExecute();
    void actImprimirTelaExecute();
    void actLimparFiltrosExecute();
    void actAPIExecute();
    void dblckFilialClick();
    void CarregaDadosDANFE(int codLanc);
    // Prints the loaded note; false when it was not produced (no logo, and the user declined).
    bool ImprimeDANFE(bool tela);
    bool ValidaProtocolo(bool mensagens);
    void AtualizaStatusImpresso(int empresa, int filial, int nf, int codLanc);
    void ProcessaImpressao(bool tela);
    void OrdenaColuna(int coluna);

    // The search result (SP_NFE_CONSNOTAS).
    db::Dataset adosp_ConsNotas;

    QRadioButton *rdbImpressao = nullptr;
    QRadioButton *rdbReimpressao = nullptr;
    QRadioButton *rdbRazaoSocial = nullptr;
    QRadioButton *rdbNomeFantasia = nullptr;
    QLineEdit *edtCliente = nullptr;
    QLineEdit *mskDtInicial = nullptr;
    QLineEdit *mskDtFinal = nullptr;
    QLineEdit *edtNFInicial = nullptr;
    QLineEdit *edtNFFinal = nullptr;
    QLineEdit *edtSerie = nullptr;
    QLineEdit *edtTotalNotas = nullptr;
    QCheckBox *chkImpIndividual = nullptr;
    QCheckBox *chkImpMultiplaTela = nullptr;
    QTableView *wwdbgrdDANFE = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnLimparFiltros = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnTela = nullptr;
    QPushButton *btnEnviarAPI = nullptr;
    QAction *actImprimir = nullptr;
    QAction *actImprimirTela = nullptr;
    QAction *actLimparFiltros = nullptr;
    QAction *actAPI = nullptr;

    // The per-note files of the last merged run, in order.
    const QStringList &ListaArquivosPDF() const { return listaArquivosPDF_; }
    // The folder of this run's per-note files (a new one per run).
    QString pastaArquivosPDF() const { return pastaPDF_; }

protected:
    void FormClose() override;

private:
    void criaFiltros(class QVBoxLayout *corpo);
    void criaGrade(class QVBoxLayout *corpo);
    void criaRodape(class QVBoxLayout *corpo);
    void fechaPesquisa();
    NotaDanfe notaAtual() const;
    bool imprimeNotaAtual(bool tela, bool marca);
    void imprimeUnicoArquivo();
    void imprimeTodasNaImpressora();
    // True when the note was printed right, after the scripted questions; `continua` false
    // ends the run.
    bool confirmaImpressao(int nf, bool &continua);
    void marcaAtual();
    QString parametro(const char *coluna) const;

    db::DatasetModel *model_ = nullptr;
    std::optional<DanfeMontado> carregado_;
    QStringList listaArquivosPDF_;
    QString pastaPDF_;
    QString arquivoPDFAtual_; // where ImprimeDANFE writes in a merged run
};

} // namespace tarvo::nfe
