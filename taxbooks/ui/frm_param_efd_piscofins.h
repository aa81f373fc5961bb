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
    QTabWidget *pgcParametros;
    QWidget *tbsGerais;
    QWidget *tbsFilial;
    QLineEdit *dbecbbDirEntradas;
    QComboBox *wwdbcbbIndSitEsp;
    QComboBox *wwdbcbbIndNatPJ;
    QComboBox *wwdbcbbIndTipoAtiv;
    QComboBox *wwdbcbbCodIncTrib;
    QComboBox *wwdbcbbCodIndMetCredComum;
    QComboBox *wwdbcbbCodIndTipoContrPer;
    QComboBox *wwdbcbbIndApurIPI;
    QLineEdit *dbeVersaoLayout;
    QLineEdit *dbeVersaoLayoutSPEDFiscal;
    QLineEdit *dbeTimeOut;
    QComboBox *wwdbcbbIgnoraEnfDecla;
    QComboBox *wwdbcbbConsideraClassManip;
    QComboBox *wwdbcbbDataRegK230;
    QComboBox *wwdbcbbBlocoKPadrao;
    QComboBox *wwdbcbbBlocoKSaldoPositivo;
    QComboBox *wwdbcbbDestaqueVlIPI;

    // Page "...&Filial...".
    QTableView *wwdbgFiliais;
    QComboBox *cbbFilial;
    QTableWidget *wwDataInspector;
    QLabel *lblLegenda;
    QPushButton *btnAdicionaFilial;
    QPushButton *btnRemoveFilial;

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
