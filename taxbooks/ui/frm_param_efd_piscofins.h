#pragma once

// ":: Parâmetros da Geração ::": the current company's parameters of the EFD Contribuições and
// SPED Fiscal generators (page "...&Gerais...") and its branches' parameters, edited as a batch
// that is saved with the company row (page "...&Filial..."). A register window on the
// maintenance template; the rules it applies live in taxbooks/tax_file_parameters.h.

#include "framework/ui/frm_temp_manut.h"
#include "taxbooks/tax_file_parameters.h"

#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;

namespace tarvo::db {
class Database;
class DatasetModel;
class Field;
} // namespace tarvo::db

namespace tarvo::taxbooks {

class TfrmParamEFDPISCOFINS : public ui::TfrmTempManut {
    Q_OBJECT
public:
    // On the application's main connection.
    explicit TfrmParamEFDPISCOFINS(QWidget *parent = nullptr);
    explicit TfrmParamEFDPISCOFINS(db::Database &db, QWidget *parent = nullptr);
    ~TfrmParamEFDPISCOFINS() override;

    TaxFileParameters &parametros() { return params_; }

    void FormShow() override;
    void FormClose() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void btnAdicionaFilialClick();
    void btnRemoveFilialClick();
    void wwdbcbbCodIncTribExit();
    // false: the folder does not exist (message shown, focus kept on it).
    bool dbecbbDirEntradasExit();
    // Whether the character may be typed into the time-out.
    static bool dbeTimeOutKeyPress(QChar key);

    // Page "...&Gerais..." (numbered fields 1 to 16).
    QTabWidget *pgcParametros = nullptr;
    QWidget *tbsGerais = nullptr;
    QWidget *tbsFilial = nullptr;
    QLineEdit *dbecbbDirEntradas = nullptr;
    QComboBox *wwdbcbbIndSitEsp = nullptr;
    QComboBox *wwdbcbbIndNatPJ = nullptr;
    QComboBox *wwdbcbbIndTipoAtiv = nullptr;
    QComboBox *wwdbcbbCodIncTrib = nullptr;
    QComboBox *wwdbcbbCodIndMetCredComum = nullptr;
    QComboBox *wwdbcbbCodIndTipoContrPer = nullptr;
    QComboBox *wwdbcbbIndApurIPI = nullptr;
    QLineEdit *dbeVersaoLayout = nullptr;
    QLineEdit *dbeVersaoLayoutSPEDFiscal = nullptr;
    QLineEdit *dbeTimeOut = nullptr;
    QComboBox *wwdbcbbIgnoraEnfDecla = nullptr;
    QComboBox *wwdbcbbConsideraClassManip = nullptr;
    QComboBox *wwdbcbbDataRegK230 = nullptr;
    QComboBox *wwdbcbbBlocoKPadrao = nullptr;
    QComboBox *wwdbcbbBlocoKSaldoPositivo = nullptr;
    QComboBox *wwdbcbbDestaqueVlIPI = nullptr;

    // Page "...&Filial...".
    QTableView *wwdbgFiliais = nullptr;
    QComboBox *cbbFilial = nullptr;
    QTableWidget *wwDataInspector = nullptr;
    QLabel *lblLegenda = nullptr;
    QPushButton *btnAdicionaFilial = nullptr;
    QPushButton *btnRemoveFilial = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void Pesquisar() override;

private:
    class CompanyRowObserver;
    struct Binding {
        QWidget *control;
        QString field;
    };

    void buildPages();
    void rebindActions();
    QComboBox *combo(const char *name, const char *field,
                     const QList<QPair<QString, QVariant>> &items);
    QLineEdit *lineEdit(const char *name, const char *field);
    void addRow(const QString &label, QWidget *control);
    void bind(QWidget *control, const QString &field);
    void controlChanged(QWidget *control);
    static void storeText(const QLineEdit &edit, db::Field &target);
    void storeLineEdits();
    void loadControls();
    void loadBranchList();
    void loadInspector();
    void inspectorChanged(int row);
    void branchChosen(int index);
    void setBranchValue(const QString &field, const QVariant &value);
    void setEditable(bool editable);
    void updateControls();
    void HabilitaNovo();
    int currentCompany() const;

    TaxFileParameters params_;
    std::unique_ptr<CompanyRowObserver> observer_;
    db::DatasetModel *branchModel_ = nullptr;
    QList<Binding> bindings_;
    QWidget *gerais_ = nullptr;
    bool loading_ = false;
};

} // namespace tarvo::taxbooks
