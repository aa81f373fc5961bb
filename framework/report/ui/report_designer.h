#pragma once

// A small designer of stored report templates: the bands on the left, the items of the chosen
// band, and the properties of the chosen item (text or field, position, size, font size, bold,
// alignment, mask); items are added and removed, the band's height changed, and the template
// previewed on sample rows. Closing with changes asks whether to keep them.

#include "framework/report/report_template.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace tarvo::report {

class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    ReportDesigner(ReportTemplate design, const QString &caption, std::vector<Row> sampleRows,
                   QWidget *parent = nullptr);

    const ReportTemplate &design() const { return design_; }
    bool changed() const { return changed_; }
    // True when the user chose to keep the changes on closing.
    bool saveRequested() const { return save_; }

    void selectBand(int index);
    void selectItem(int index);
    void addItem();
    void removeItem();
    void preview();

    QListWidget *lstBandas = nullptr;
    QDoubleSpinBox *edtAlturaBanda = nullptr;
    QTableWidget *grdItens = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;
    QPushButton *btnPreview = nullptr;
    QPushButton *btnFechar = nullptr;
    // Properties of the chosen item.
    QComboBox *cbxTipo = nullptr;
    QLineEdit *edtTexto = nullptr;
    QDoubleSpinBox *edtX = nullptr;
    QDoubleSpinBox *edtY = nullptr;
    QDoubleSpinBox *edtLargura = nullptr;
    QDoubleSpinBox *edtAltura = nullptr;
    QDoubleSpinBox *edtFonte = nullptr;
    QCheckBox *ckbNegrito = nullptr;
    QComboBox *cbxAlinhamento = nullptr;
    QLineEdit *edtMascara = nullptr;

    void done(int result) override;

private:
    TemplateBand *band();
    BandItem *item();
    void fillBands();
    void fillItems();
    void showItem();
    void applyProperties();
    void refreshItemRow();

    ReportTemplate design_;
    std::vector<Row> rows_;
    std::vector<ReportTemplate::BandRef> bands_;
    int band_ = -1;
    int item_ = -1;
    bool loading_ = false;
    bool changed_ = false;
    bool save_ = false;
    bool asked_ = false;
};

} // namespace tarvo::report
