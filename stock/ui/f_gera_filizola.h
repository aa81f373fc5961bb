#pragma once

// The scale export window: the target folder, the two file names, the price list, the label
// type and the scale family, then "&Executar" writes both files (stock/scale_export.h).

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

class TF_gera_filizola : public QWidget {
    Q_OBJECT
public:
    explicit TF_gera_filizola(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // "Gera Produtos (Balanças)"

    void FormShow();
    void CarregaListasPreco();
    // The export; a file that cannot be written throws, and the window stays open.
    void BitBtn1Click();
    void EscolhePasta();

    QLineEdit *edtPasta = nullptr; // the target folder (in place of the drive and folder lists)
    QPushButton *btnPasta = nullptr;
    QLineEdit *Edit1 = nullptr; // products file
    QLineEdit *Edit2 = nullptr; // sectors file
    QComboBox *cmbLstPreco = nullptr;
    QGroupBox *rdTipoImpEtiq = nullptr;
    QRadioButton *rbPreco = nullptr;
    QRadioButton *rbPeso = nullptr;
    QGroupBox *rdgMarca = nullptr;
    QRadioButton *rbFilizola = nullptr;
    QRadioButton *rbToledo = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnAjuda = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
};

} // namespace tarvo::stock
