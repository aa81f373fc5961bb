#pragma once

// "Importação de Itens": the wizard that fills a count's items from a workbook. It loads the
// workbook in process (stock/ry_spreedsheet.h), lets the clerk choose the sheet, the treatment
// of its first row and its columns, checks every line and looks the products up
// (stock/counting_sheet_import.h); "&Finalizar" replaces the count's items, built whole first.
// Nothing reaches the database here: the count is saved by its window.

#include "stock/counting_sheet_import.h"
#include "stock/ry_spreedsheet.h"

#include <QDate>
#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableView;

namespace tarvo::db {
class Database;
}

namespace tarvo::inventory {

class TfrmInventarioImportacaoPlanilha : public QDialog {
    Q_OBJECT
public:
    enum Etapa { Processando = 0, Arquivo = 1, Dados = 2, Erros = 3, Sucesso = 4 };

    TfrmInventarioImportacaoPlanilha(db::Database &db, int branch, const QDate &entryDate,
                                     QList<stock::ItemContagem> &items, QWidget *parent = nullptr);
    ~TfrmInventarioImportacaoPlanilha() override;

    // True when closed with "&Finalizar" and the items were replaced.
    static bool Executa(db::Database &db, int branch, QList<stock::ItemContagem> &items,
                        const QDate &entryDate, QWidget *parent = nullptr);

    int etapa() const;
    void btnProximoClick();
    void btnVoltarClick();
    void btnFinalizarClick();
    void btnArquivoClick();
    void btnPlanilhaModeloClick();
    void cbxPlanilhaChange(int index);
    void cbxPrimeiraLinhaChange(int index);
    // role: 0 code, 1 quantity, 2 cost; entry: the combo's index.
    void SelecionaColuna(int role, int entry);
    void cbxCampoProdutoChange(int index);
    const stock::TRyLoadFromSpreedsheetColumnIndexList &colunas() const { return columns_; }
    stock::TRySpreedsheet &planilha() { return *sheet_; }

    QStackedWidget *pgcEtapas = nullptr;
    QLineEdit *edtArquivo = nullptr;
    QPushButton *btnArquivo = nullptr;
    QPushButton *btnPlanilhaModelo = nullptr;
    QComboBox *cbxPlanilha = nullptr;
    QComboBox *cbxPrimeiraLinha = nullptr;
    QComboBox *cbxColunaCodigo = nullptr;
    QComboBox *cbxColunaQuantidade = nullptr;
    QComboBox *cbxColunaCusto = nullptr;
    QComboBox *cbxCampoProduto = nullptr;
    QTabWidget *pgcPlanilhas = nullptr;
    QWidget *pnlLegenda = nullptr;
    QPlainTextEdit *memErros = nullptr;
    QPlainTextEdit *memResumo = nullptr;
    QPushButton *btnVoltar = nullptr;
    QPushButton *btnProximo = nullptr;
    QPushButton *btnFinalizar = nullptr;

protected:
    void reject() override;

private:
    QWidget *buildFilePage();
    QWidget *buildDataPage();
    QWidget *buildResultPage(const QString &title, const QString &subtitle, QPlainTextEdit *&memo);
    void AtualizaEtapa(int page);
    void MostraDados();
    void MostraPlanilha();
    void PreencheComboColunas();
    void processSheet();
    stock::TRyLoadFromSpreedsheetColumnIndex &activeColumns();

    db::Database &db_;
    int company_ = 0;
    int branch_;
    QDate entryDate_;
    QList<stock::ItemContagem> &items_;
    std::unique_ptr<stock::TRySpreedsheet> sheet_;
    stock::TRyLoadFromSpreedsheetColumnIndexList columns_;
    stock::TRyLoadFromSpreedsheetSelectedData selected_;
    bool filling_ = false;
};

} // namespace tarvo::inventory
