#pragma once

// ":: Capturar ::": the GPS track capture run (a job) with its coloured log "Status Captura
// GPS", and the automatic capture at the handheld configuration's interval.

#include "framework/ui/frm_modelo_form_padrao.h"
#include "salesforce/capture/captura_gps.h"

#include <memory>

class QAction;
class QCheckBox;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTimer;

namespace tarvo::salesforce {

class TfrmCapturarGPS : public TfrmModeloFormPadrao {
    Q_OBJECT
public:
    explicit TfrmCapturarGPS(QWidget *parent = nullptr);
    ~TfrmCapturarGPS() override;

    static QString Caption(); // ":: Capturar ::"
    static int MinutosParaMilissegundos(int minutos) { return minutos * 60000; }

    void actCapturarExecute();
    void chkCapturaAutoClick();

    // The FTP steps the run uses (the capture monitor's empty ones unless replaced).
    std::unique_ptr<TransporteGps> transporte;
    ResultadoCapturaGps ultimoResultado;

    QAction *actCapturar = nullptr;
    QPushButton *btnCapturar = nullptr;
    QCheckBox *chkCapturaAuto = nullptr;
    QTextEdit *mmoStatus = nullptr;
    QProgressBar *prgBar = nullptr;
    QTimer *Timer1 = nullptr;

private:
    void montaControles();
};

} // namespace tarvo::salesforce
