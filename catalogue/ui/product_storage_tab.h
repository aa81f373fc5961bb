#pragma once

// The volumes and cubic weight of the product window's "...Armazenamento..." tab: the box
// "Volume" (unit, net and gross value) and the box "Peso Cubado" (length, width and height in
// metres, cubage factor, cubic weight and the unit it refers to). The window embeds it over its
// product dataset beside the auxiliary bar codes; the rules are catalogue/product_picture.h.

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace tarvo::db {
class Dataset;
}

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::catalogue {

class ProductStorageTab : public QWidget {
    Q_OBJECT
public:
    // `produto` is the window's product dataset; it must outlive the widget.
    explicit ProductStorageTab(db::Dataset &produto, QWidget *parent = nullptr);
    ~ProductStorageTab() override;

    // Leaving a volume: false (after "Volume Líquido inválido!" / "Volume Bruto inválido!",
    // focus back in the edit) when the text is not a number.
    bool dbedtVolumeLiquidoExit();
    bool dbedtVolumeBrutoExit();
    // Dimensions and factor recompute the cubic weight; the cubic weight recomputes the factor;
    // only while the product is being inserted or altered.
    void dbComprimentoExit();
    void dbLarguraExit();
    void dbAlturaExit();
    void dbFatorCubadoExit();
    void dbPesoCubadoExit();

    QGroupBox *gbVolume = nullptr;
    QLineEdit *dbeVolumeUnid = nullptr;
    QLineEdit *dbedtVolumeLiquido = nullptr;
    QLabel *lblUnidVolumeLiquido = nullptr; // the unit echoed beside each value
    QLineEdit *dbedtVolumeBruto = nullptr;
    QLabel *lblUnidVolumeBruto = nullptr;
    QGroupBox *gbPesoCubado = nullptr;
    QLineEdit *dbComprimento = nullptr;
    QLineEdit *dbLargura = nullptr;
    QLineEdit *dbAltura = nullptr;
    QLineEdit *dbFatorCubado = nullptr;
    QLineEdit *dbPesoCubado = nullptr;
    QComboBox *cbTipoUnPCubado = nullptr;

protected:
    // dbedtVolumeLiquidoKeyPress / dbedtVolumeBrutoKeyPress: only digits, backspace and comma.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool saidaVolume(QLineEdit *edit, const QString &mensagem);
    void cubagem(bool fator);
    void ecoaUnidade();

    db::Dataset &produto_;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::catalogue
